#pragma once

#include <string>

/// printf into a string of any length (resource paths, node names, log texts).
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
