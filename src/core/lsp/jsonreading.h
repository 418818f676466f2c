// Defensive reading of the JSON that a language server sends: a parser that
// never throws, and lookups that answer "absent" for a value of the wrong
// type where picojson's own accessors would raise their type error.
#ifndef SORVANE_LSP_JSONREADING_H
#define SORVANE_LSP_JSONREADING_H

#include <picojson.h>

#include <string>

namespace sorvane {

// Parses text into value (nesting limited to 100 levels); a number beyond
// the range of double reads as null. Returns "" on success, else picojson's
// text "syntax error at line <n> near: ..."; never throws.
std::string parseReceived(const std::string& text, picojson::value& value);

// The member key of an object; nullptr when value is null, no object, or
// has no such member.
const picojson::value* member(const picojson::value* value, const char* key);
inline const picojson::value* member(const picojson::value& value, const char* key) {
  return member(&value, key);
}

// The member as a string, an array or an object; nullptr when it is absent
// or of another type.
const std::string* stringMember(const picojson::value* value, const char* key);
const picojson::array* arrayMember(const picojson::value* value, const char* key);
const picojson::value* objectMember(const picojson::value* value, const char* key);

// True with the member's number; false when it is absent or no number.
bool numberMember(const picojson::value* value, const char* key, double& number);

}  // namespace sorvane

#endif  // SORVANE_LSP_JSONREADING_H
