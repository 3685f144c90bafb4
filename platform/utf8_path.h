#pragma once
// File names are UTF-8 text throughout the program; the system's own form of a
// name (wide characters on Windows) is made only here, at the edge.
#include <filesystem>
#include <string>

namespace platform {

inline std::filesystem::path Utf8_Path(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string Path_Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace platform
