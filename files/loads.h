#pragma once
// The loads file: one design load per line, read for the load check.
#include <cstddef>
#include <istream>
#include <string>
#include <vector>

#include "model/load.h"

constexpr std::size_t loads_file_max_line = 4096;       // characters per line
constexpr std::size_t loads_file_max_bytes = 64u << 20; // 64 MiB
constexpr std::size_t loads_file_max_loads = 1'000'000;

// UTF-8 or ASCII, LF or CR LF. The first line is the header and decides the
// form of every other line:
//   name,N,MEdx,MEdy                       a constant first-order moment;
//   name,N,Mx_top,Mx_bot,My_top,My_bot     first-order end moments, signed
//                                          (TLoad::ends_x, ends_y; MEdx, MEdy
//                                          the ends of larger magnitude).
// The header's fields are compared without regard to blanks around them or
// to the case of ASCII letters; a byte-order mark before it is skipped.
// Blank lines are skipped; values take the decimal point; names hold no
// comma. Any other header, a line with the wrong number of fields or a value
// that is not a number raises Skorva_Error naming the line and the column; so
// does a file without a load. The input is read a line
// at a time and refused as soon as a line is longer than loads_file_max_line
// characters, the whole is larger than loads_file_max_bytes or it holds more
// than loads_file_max_loads loads (an endless input such as /dev/zero is
// refused after its first few kilobytes). The loads are held in a compact
// form until the whole input is read, so a refusal takes less memory than
// twice loads_file_max_bytes.
std::vector<TLoad> Read_Loads(std::istream& in);
// The loads file at `path`: as Read_Loads, every error (a file that cannot be
// opened among them) naming the file.
std::vector<TLoad> Read_Loads_File(const std::string& path);
