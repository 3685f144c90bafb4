// The XML data-file reader on any bytes: a refusal is Skorva_Error; an
// accepted record writes and reads back to the same XML.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "files/unt_pliki.h"
#include "text/skorva_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    TDataFile d;
    try {
        d = Read_Data_Xml(in);
    } catch (const Skorva_Error&) {
        return 0;
    }
    std::ostringstream xml;
    Write_Data_Xml(xml, d);
    std::istringstream again(xml.str());
    TDataFile x;
    try {
        x = Read_Data_Xml(again);
    } catch (const Skorva_Error&) {
        std::abort();
    }
    std::ostringstream xml2;
    Write_Data_Xml(xml2, x);
    if (xml2.str() != xml.str()) std::abort();
    return 0;
}
