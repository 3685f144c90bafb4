#pragma once
// The one exception type for failures the user must see: a bad value, a file
// that cannot be read or written, a degenerate section. Its message is shown
// as it stands (in the window after "Podczas działania programu wystąpił błąd: ",
// on stderr in the command line).
#include <stdexcept>
#include <string>

class Skorva_Error : public std::runtime_error {
public:
    explicit Skorva_Error(const std::string& message) : std::runtime_error(message) {}
};

// A text that does not convert to a number where a number is required.
class Convert_Error : public Skorva_Error {
public:
    explicit Convert_Error(const std::string& message) : Skorva_Error(message) {}
};
