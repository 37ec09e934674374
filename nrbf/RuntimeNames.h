#pragma once
// Class names that the runtime itself writes for its own types, as found in existing streams.

#include <string>
#include <string_view>

namespace iaido::nrbf {

// The two runtime families whose core library names appear in stored streams.
inline constexpr std::string_view kRuntimeVersion4 = "4.0.0.0";
inline constexpr std::string_view kRuntimeVersion2 = "2.0.0.0";

// "System.Collections.Generic.List`1[[<element>, mscorlib, Version=<v>, Culture=neutral,
// PublicKeyToken=b77a5c561934e089]]", e.g. element "System.Int32" or "System.Int32[]".
inline std::string GenericListName(std::string_view element, std::string_view runtimeVersion = kRuntimeVersion4) {
  std::string s = "System.Collections.Generic.List`1[[";
  s += element;
  s += ", mscorlib, Version=";
  s += runtimeVersion;
  s += ", Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
  return s;
}

// The three members of the runtime's generic list, in the order it writes them.
inline constexpr std::string_view kListItems = "_items";
inline constexpr std::string_view kListSize = "_size";
inline constexpr std::string_view kListVersion = "_version";

// The bare library name ("Name" from "Name, Version=..., Culture=..., PublicKeyToken=...").
inline std::string_view BareLibraryName(std::string_view library) {
  const size_t comma = library.find(',');
  std::string_view bare = comma == std::string_view::npos ? library : library.substr(0, comma);
  while (!bare.empty() && bare.back() == ' ') bare.remove_suffix(1);
  return bare;
}

}  // namespace iaido::nrbf
