// A fresh folder for the files of one test.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/win32.h"

namespace korvan {

/// Removed with all that it holds.
class CScratchFolder {
public:
    CScratchFolder() { std::filesystem::create_directories(folder_); }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;
    ~CScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::u16string PathOf(std::u16string_view name) const { return (folder_ / name).u16string(); }

    /// Answers the file's path.
    std::u16string Write(std::u16string_view name, std::string_view bytes) const {
        std::ofstream(folder_ / name, std::ios::binary).write(bytes.data(), bytes.size());
        return PathOf(name);
    }

    std::string Read(std::u16string_view name) const {
        std::ifstream file(folder_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    bool bHas(std::u16string_view name) const { return std::filesystem::exists(folder_ / name); }

private:
    static std::string NewName() {
        static LONG count = 0;
        return "kv-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(InterlockedIncrement(&count));
    }

    const std::filesystem::path folder_ = std::filesystem::temp_directory_path() / NewName();
};

}  // namespace korvan
