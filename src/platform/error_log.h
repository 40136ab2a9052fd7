#pragma once
// Where developer-facing faults go ("items.json failed to load"); never shown to players.

#include <string_view>

namespace velloran {

class ErrorLog {
public:
    virtual ~ErrorLog() = default;
    virtual void error(std::string_view message) = 0;
};

// Writes each message as one line on standard error.
class StderrLog final : public ErrorLog {
public:
    void error(std::string_view message) override;
};

}  // namespace velloran
