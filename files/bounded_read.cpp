/*
 * Reads whole inputs with their limits checked block by block. Read_Bounded pulls the stream in 64
 * KiB blocks and refuses it as soon as the total would pass max_bytes. It carries the current
 * line's number, length and last character across block boundaries, so an overlong line is refused
 * within the block that reaches the limit. Open_Input_File refuses a folder before opening it.
 */
#include "files/bounded_read.h"

#include <cstring>
#include <filesystem>
#include <ios>

#include "platform/utf8_path.h"
#include "text/skorva_error.h"

std::string Read_Bounded(std::istream& in, std::size_t max_bytes, std::size_t max_line) {
    std::string content;
    char buffer[1 << 16];
    // the current line: its number, its length so far and its last character
    std::size_t line = 1, length = 0;
    char last = '\n';
    const auto too_long = [&] {
        // a CR before the LF is the line's end, not one of its characters
        return length > max_line && !(length == max_line + 1 && last == '\r');
    };
    const auto refuse = [&] {
        throw Skorva_Error(Err::file_line_too_long,
                           {std::to_string(line), std::to_string(max_line)});
    };
    try {
        while (in) {
            in.read(buffer, sizeof buffer);
            const std::size_t n = static_cast<std::size_t>(in.gcount());
            // content never exceeds max_bytes, so the subtraction cannot wrap. With max_bytes 100,
            // 90 bytes held and a block of 20, 20 > 10 refuses.
            if (n > max_bytes - content.size())
                throw Skorva_Error(Err::file_too_large, {std::to_string(max_bytes >> 20)});
            for (const char* p = buffer; max_line != 0 && p < buffer + n;) {
                const auto* lf =
                    static_cast<const char*>(std::memchr(p, '\n', std::size_t(buffer + n - p)));
                const std::size_t run = std::size_t((lf ? lf : buffer + n) - p);
                // One character beyond max_line is let through for a possible CR, so length stays
                // at most max_line + 1. With max_line 4, "abcd\r\n" gives run 5 and passes;
                // too_long then excuses the fifth character because it is '\r'.
                if (run > max_line + 1 - length) refuse();
                length += run;
                if (run > 0) last = p[run - 1];
                if (!lf) break;
                if (too_long()) refuse();
                ++line;
                length = 0;
                last = '\n';
                p = lf + 1;
            }
            content.append(buffer, n);
        }
    } catch (const std::ios_base::failure&) {
        throw Skorva_Error(Err::file_unreadable);
    }
    if (in.bad()) throw Skorva_Error(Err::file_unreadable);
    // A last line without an LF is only checked here.
    if (max_line != 0 && too_long()) refuse();
    return content;
}

std::ifstream Open_Input_File(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path name = platform::Utf8_Path(path);
    if (std::filesystem::is_directory(name, ec)) {
        Skorva_Error e(Err::file_is_folder);
        e.Add_Context(Err::ctx_file, {path});
        throw e;
    }
    return std::ifstream(name, std::ios::binary);
}
