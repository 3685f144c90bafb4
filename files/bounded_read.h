#pragma once
// Reading whole inputs into memory with their limits applied as the bytes
// arrive: an endless or binary input (a device, a folder, a file of one
// endless line) is refused after at most the limit's bytes, never read whole.
#include <cstddef>
#include <fstream>
#include <istream>
#include <string>

// The rest of `in`, refusing more than `max_bytes` bytes (file_too_large) or,
// when `max_line` is not 0, a line of more than `max_line` characters before
// its CR LF or LF (file_line_too_long, naming the line). A failing read raises
// file_unreadable.
std::string Read_Bounded(std::istream& in, std::size_t max_bytes, std::size_t max_line);

// Opens a file to read in binary. A folder raises file_is_folder with the path
// in front ("sections: it is a folder, not a file"); any other failure leaves
// the stream failed for the caller to report in its own words.
std::ifstream Open_Input_File(const std::string& path);
