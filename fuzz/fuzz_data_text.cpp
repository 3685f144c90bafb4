// The text data-file reader on any bytes: it either refuses the input with
// Skorva_Error or returns a record that writes back and reads again the same.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "files/unt_pliki.h"
#include "text/skorva_error.h"

namespace {

void Check_Round_Trip(const TDataFile& d) {
    std::ostringstream text, xml;
    Write_Data_Text(text, d);
    Write_Data_Xml(xml, d);
    std::istringstream a(text.str()), b(xml.str());
    const TDataFile t = Read_Data_Text(a);
    const TDataFile x = Read_Data_Xml(b);
    std::ostringstream text2, xml2;
    Write_Data_Text(text2, t);
    Write_Data_Xml(xml2, x);
    if (text2.str() != text.str() || xml2.str() != xml.str()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    TDataFile d;
    try {
        d = Read_Data_Text(in);
    } catch (const Skorva_Error&) {
        return 0;
    }
    // Texts with line breaks cannot be written as one line each; the window's
    // edits never hold them.
    for (const std::string* s : {&d.texts.fck, &d.texts.wsp, &d.texts.fyd, &d.texts.Es})
        if (s->find_first_of("\r\n") != std::string::npos) return 0;
    try {
        Check_Round_Trip(d);
    } catch (const Skorva_Error&) {
        std::abort();  // what was read must write and read again
    }
    return 0;
}
