#pragma once
// Reads one binary object-graph stream into a Graph. Safe on hostile input: every length is
// checked against the bytes left before anything is allocated, nesting is walked with an explicit
// stack (never the call stack), and any fault comes back as an Error with the byte offset and the
// reason. Reading stops at MessageEnd; bytes after it are ignored.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "nrbf/Graph.h"

namespace iaido::nrbf {

struct ReaderLimits {
  size_t maxStreamBytes = 1u << 20;    // longer input is refused outright
  size_t maxTotalElements = 1u << 20;  // members and array elements over the whole stream
  size_t maxNestingDepth = 256;        // inline objects inside inline objects
  size_t maxMembersPerClass = 4096;
  int32_t maxArrayRank = 32;
};

struct Error {
  size_t offset = 0;
  std::string reason;
};

struct ReadResult {
  std::optional<Graph> graph;  // set on success
  Error error;                 // set on failure

  bool Ok() const { return graph.has_value(); }
};

ReadResult Read(std::span<const uint8_t> bytes, const ReaderLimits& limits = {});

// "offset 123: reason" for log lines.
std::string Describe(const Error& error);

}  // namespace iaido::nrbf
