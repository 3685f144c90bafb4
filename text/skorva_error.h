#pragma once
// The one exception type for failures the user must see: a bad value, a file
// that cannot be read or written, a degenerate section. It carries what went
// wrong as a code with its values (text/error_codes.h), never a worded
// sentence: the windows word it in the language chosen with the flags, the
// command line in English (lang/unt_messages.h). what() gives the English
// wording, so a message that escapes to a log still reads.
//
// A mistake may be given a place as it travels outward:
//     catch (Skorva_Error& e) { e.Add_Context(Err::ctx_file, {path}); throw; }
// turns "'0.1' is not a valid floating point value" into
// "dane.txt: '0.1' is not a valid floating point value"; `throw;` keeps the
// exception's own type (Convert_Error stays Convert_Error).
//
// Values are text: numbers are formatted by the thrower (text/num_text.h), so
// they read the same in both languages.
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "text/error_codes.h"

struct TErrorPart {
    Err code;
    std::vector<std::string> values;
};

class Skorva_Error : public std::runtime_error {
public:
    explicit Skorva_Error(Err code, std::vector<std::string> values = {});

    // The mistake itself, whatever places were added around it.
    Err Code() const { return parts_[std::size_t(main_)].code; }
    const std::vector<std::string>& Values() const { return parts_[std::size_t(main_)].values; }
    // Everything to word, in reading order: places (outermost first), the
    // mistake, then what the value was meant to be.
    const std::vector<TErrorPart>& Parts() const { return parts_; }

    // A place in front of everything said so far ("line 12: ").
    void Add_Context(Err code, std::vector<std::string> values = {});
    // What the faulty value was meant to be, after the mistake (" (Xmin)").
    void Add_About(Err code, std::vector<std::string> values = {});

    const char* what() const noexcept override { return english_.c_str(); }

private:
    void Word();
    std::vector<TErrorPart> parts_;
    int main_ = 0;
    std::string english_;
};

// A text that does not convert to a number where a number is required.
class Convert_Error : public Skorva_Error {
public:
    using Skorva_Error::Skorva_Error;
};

// The exception being handled, as a Skorva_Error: itself when it is one, a
// lack of memory as out_of_memory, any other exception as internal_error with
// its own text, anything else as unknown_error. Call only inside a catch block.
Skorva_Error Current_Error();

// The English wording of an error's parts; defined with the wordings in lang/.
std::string Error_Text_English(const std::vector<TErrorPart>& parts);
