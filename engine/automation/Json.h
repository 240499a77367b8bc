// Answers keep their members in the order they were added: "ok" first, a component's fields in
// declaration order.
#pragma once

#include <nlohmann/json.hpp>

namespace rb::automation {
using Json = nlohmann::ordered_json;
}
