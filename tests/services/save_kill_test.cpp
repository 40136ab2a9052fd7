// Kill -9 trials: a game saving as fast as it can is killed at a random moment, again and
// again, and each time the next start finds a whole save that lost nothing already saved.
// (tools/kill_trial.sh runs the long version.)

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "fakes.h"

namespace {

struct ChurnRun {
    int status = -1;
    std::string out;
};

// Starts save_churn with the arguments; with `kill_after_us`, kills it that long after it
// said it was ready, else waits for it to finish.
ChurnRun run_churn(const std::vector<std::string>& args, long kill_after_us = -1) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) {
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipe_fds[1], STDOUT_FILENO);
        ::close(pipe_fds[0]);
        ::close(pipe_fds[1]);
        std::vector<char*> argv{const_cast<char*>(SAVE_CHURN_PATH)};
        for (const auto& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(SAVE_CHURN_PATH, argv.data());
        ::_exit(127);
    }
    ::close(pipe_fds[1]);
    ChurnRun run;
    char buffer[256];
    ssize_t n = 0;
    while ((n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0) {
        run.out.append(buffer, static_cast<std::size_t>(n));
        if (kill_after_us >= 0 && run.out.find("ready\n") != std::string::npos) {
            ::usleep(static_cast<useconds_t>(kill_after_us));
            ::kill(pid, SIGKILL);
            break;
        }
    }
    ::close(pipe_fds[0]);
    ::waitpid(pid, &run.status, 0);
    return run;
}

TEST(KillTrial, EveryKilledSaveLeavesAWholeSaveBehind) {
    velloran::testing::TempDir dir;
    std::mt19937 random(20261230);
    std::uniform_int_distribution<long> delay_us(0, 40'000);
    long long coins = 0;
    for (int trial = 0; trial < 25; ++trial) {
        const ChurnRun churn = run_churn({dir.path().string()}, delay_us(random));
        ASSERT_TRUE(WIFSIGNALED(churn.status)) << "trial " << trial << ": it stopped by itself: " << churn.out;
        const ChurnRun check = run_churn({"--check", dir.path().string()});
        ASSERT_TRUE(WIFEXITED(check.status) && WEXITSTATUS(check.status) == 0) << "trial " << trial;
        const long long now = std::stoll(check.out);
        EXPECT_GE(now, coins) << "trial " << trial << ": saved coins were lost";
        coins = now;
    }
    EXPECT_GT(coins, 0) << "no kill ever landed after a save";
}

}  // namespace
