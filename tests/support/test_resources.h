#pragma once
// A folder of shipped files for a test: the source tree's data (or none), with files
// replaced or left out, and placeholder sounds that load on the recording audio device.

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "fakes.h"

namespace velloran::testing {

class TestResources {
public:
    enum class Data { shipped, none };

    explicit TestResources(Data data = Data::shipped);
    // With placeholders for the named sounds only (the others fail to load, so never play).
    TestResources(Data data, std::initializer_list<std::string_view> sounds);

    // Writes data/NAME (for example "items.json") with the text.
    TestResources& write(const std::string& data_file, std::string_view text);
    // Leaves data/NAME out.
    TestResources& remove(const std::string& data_file);

    const std::filesystem::path& path() const { return dir_.path(); }

private:
    TempDir dir_;
};

}  // namespace velloran::testing
