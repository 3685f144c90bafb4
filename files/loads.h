#pragma once
// The loads file: one design load per line, read for the load check.
#include <istream>
#include <string>
#include <vector>

#include "model/load.h"

// UTF-8 or ASCII, LF or CR LF. The first line is a header and is skipped,
// blank lines are skipped, every other line is `name,N,MEdx,MEdy` with the
// decimal point; names hold no comma. Anything else raises Skorva_Error
// naming the line; so does a file without a load.
std::vector<TLoad> Read_Loads(std::istream& in);
// The loads file at `path`: as Read_Loads, every error (a file that cannot be
// opened among them) naming the file.
std::vector<TLoad> Read_Loads_File(const std::string& path);
