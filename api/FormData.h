#pragma once
// A request form: name/value pairs sent in the order they were added.

#include <string>
#include <utility>
#include <vector>

using FormData = std::vector<std::pair<std::string, std::string>>;

// application/x-www-form-urlencoded body of `form` (UTF-8, "name=value" joined by "&").
std::string EncodeForm(const FormData& form);
