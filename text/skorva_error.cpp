/*
 * Holds an error's parts in reading order, with main_ indexing the mistake itself, and rewords the
 * English text after each change so what() matches Parts().
 */
#include "text/skorva_error.h"

#include <new>
#include <utility>

Skorva_Error::Skorva_Error(Err code, std::vector<std::string> values) : std::runtime_error("") {
    parts_.push_back({code, std::move(values)});
    Word();
}

void Skorva_Error::Add_Context(Err code, std::vector<std::string> values) {
    parts_.insert(parts_.begin(), TErrorPart{code, std::move(values)});
    // Front insertion moves the mistake one place right; main_ follows it so Code() and Values()
    // still name the mistake.
    ++main_;
    Word();
}

void Skorva_Error::Add_About(Err code, std::vector<std::string> values) {
    parts_.push_back({code, std::move(values)});
    Word();
}

void Skorva_Error::Word() {
    english_ = Error_Text_English(parts_);
}

Skorva_Error Current_Error() {
    try {
        // Rethrows the active exception; the returned copy is a plain Skorva_Error, even when a
        // Convert_Error was caught.
        throw;
    } catch (const Skorva_Error& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return Skorva_Error(Err::out_of_memory);
    } catch (const std::exception& e) {
        return Skorva_Error(Err::internal_error, {e.what()});
    } catch (...) {
        return Skorva_Error(Err::unknown_error);
    }
}
