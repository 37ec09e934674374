#pragma once
// Reads a whole file that must be a regular file of at most `maxBytes`. Anything else is refused
// at once, before a byte of it is read: a folder, a device (/dev/zero never ends), a FIFO (which
// would wait for a writer), a socket, or a file over the limit. A file that grows past the limit
// while it is read is refused too. Errors name the path and say what is wrong, e.g.
// "1050187 bytes, over the limit of 1048576".

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace iaido {

Result<std::vector<uint8_t>> ReadFileBounded(const std::string& path, size_t maxBytes);
Result<std::string> ReadTextBounded(const std::string& path, size_t maxBytes);

// The reason given for a file over its limit.
std::string OverLimitReason(uint64_t bytes, size_t maxBytes);

}  // namespace iaido
