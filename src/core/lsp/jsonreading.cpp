// parseReceived with its own parse context, and the typed member lookups.
#include "lsp/jsonreading.h"

#include <cmath>
#include <exception>

namespace sorvane {

namespace {

// picojson's default parse context, except that a number it cannot hold
// (1e999) becomes null instead of raising std::overflow_error.
class ReceivedContext {
 public:
  // The context writes its result through out, which it does not own; the target has to outlive
  // the parse of this value.
  ReceivedContext(picojson::value* out, std::size_t depths) : out_(out), depths_(depths) {}

  bool set_null() {
    *out_ = picojson::value();
    return true;
  }
  bool set_bool(bool b) {
    *out_ = picojson::value(b);
    return true;
  }
  bool set_number(double f) {
    *out_ = std::isfinite(f) ? picojson::value(f) : picojson::value();
    return true;
  }
  template <typename Iter>
  bool parse_string(picojson::input<Iter>& in) {
    *out_ = picojson::value(picojson::string_type, false);
    return picojson::_parse_string(out_->get<std::string>(), in);
  }
  bool parse_array_start() {
    // The count falls before the items are parsed, and each item context starts with the reduced
    // count. From 100, the hundredth nested level takes it from 1 to 0 and the next one is
    // refused, which ends the parse.
    if (depths_ == 0) return false;
    --depths_;
    *out_ = picojson::value(picojson::array_type, false);
    return true;
  }
  template <typename Iter>
  bool parse_array_item(picojson::input<Iter>& in, std::size_t) {
    picojson::array& items = out_->get<picojson::array>();
    // The new element is a null that the item's context overwrites. A later append may move the
    // elements, so the pointer to it serves only for this one item.
    items.emplace_back();
    ReceivedContext item(&items.back(), depths_);
    return picojson::_parse(item, in);
  }
  bool parse_array_stop(std::size_t) {
    // Gives back the level that parse_array_start took, so the count is the same before and after
    // the array.
    ++depths_;
    return true;
  }
  bool parse_object_start() {
    if (depths_ == 0) return false;
    --depths_;
    *out_ = picojson::value(picojson::object_type, false);
    return true;
  }
  template <typename Iter>
  bool parse_object_item(picojson::input<Iter>& in, const std::string& key) {
    picojson::object& members = out_->get<picojson::object>();
    // A key that occurs twice names the same slot, so the later value replaces the earlier one.
    ReceivedContext item(&members[key], depths_);
    return picojson::_parse(item, in);
  }
  bool parse_object_stop() {
    ++depths_;
    return true;
  }

 private:
  picojson::value* out_;
  std::size_t depths_;
};

}  // namespace

std::string parseReceived(const std::string& text, picojson::value& value) {
  value = picojson::value();
  std::string error;
  try {
    ReceivedContext context(&value, picojson::DEFAULT_MAX_DEPTHS);
    // Parsing stops after the first complete value; text behind it is not looked at and raises no
    // error.
    picojson::_parse(context, text.begin(), text.end(), &error);
  } catch (const std::exception&) {
    // Only memory exhaustion is left to throw here.
    error = "syntax error at line 1 near: ";
  }
  // A failed parse may have filled part of the value already; the caller gets null instead of half
  // a message.
  if (!error.empty()) value = picojson::value();
  return error;
}

// Accepting a null value lets lookups be nested without a test at each step. The result points
// into the value and is good only while that value lives unchanged.
const picojson::value* member(const picojson::value* value, const char* key) {
  if (value == nullptr || !value->is<picojson::object>()) return nullptr;
  const picojson::object& members = value->get<picojson::object>();
  const auto found = members.find(key);
  return found == members.end() ? nullptr : &found->second;
}

const std::string* stringMember(const picojson::value* value, const char* key) {
  const picojson::value* found = member(value, key);
  return found != nullptr && found->is<std::string>() ? &found->get<std::string>() : nullptr;
}

const picojson::array* arrayMember(const picojson::value* value, const char* key) {
  const picojson::value* found = member(value, key);
  return found != nullptr && found->is<picojson::array>() ? &found->get<picojson::array>() : nullptr;
}

const picojson::value* objectMember(const picojson::value* value, const char* key) {
  const picojson::value* found = member(value, key);
  return found != nullptr && found->is<picojson::object>() ? found : nullptr;
}

bool numberMember(const picojson::value* value, const char* key, double& number) {
  const picojson::value* found = member(value, key);
  if (found == nullptr || !found->is<double>()) return false;
  // Written only on success, so a default the caller put into number survives a missing member.
  number = found->get<double>();
  return true;
}

}  // namespace sorvane
