#pragma once

#include <functional>
#include <string>

// The present devices Windows lists (SetupDi), each that has a description handed to `each` with its friendly
// name in UTF-8 (empty when it has none) and its device instance id ("USB\VID_7173&PID_0073\TQ73A0001"), until
// `each` returns false. False when the system gives no list.
bool ForEachDevice(const std::function<bool(const std::string& friendlyName, const std::string& instanceId)>& each);
