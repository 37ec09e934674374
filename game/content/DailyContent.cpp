/*
 * Gathers the daily run's captions into one struct and turns templates and numbers into display
 * text. Loading looks up each caption by key, so a missing one throws before a DailyContent is
 * returned. Fill and Grouped keep no state and work on their arguments alone.
 */
#include "game/content/DailyContent.h"

#include "game/content/Captions.h"

namespace iaido::content {

DailyContent DailyContentFrom(const Captions& captions) {
  DailyContent c;
  // Pairs each key under "daily/" with the field it fills; a field without a row here would stay
  // empty.
  for (auto [key, field] :
       std::initializer_list<std::pair<const char*, std::string*>>{{"button", &c.button},
                                                                   {"bestToday", &c.bestToday},
                                                                   {"noRunToday", &c.noRunToday},
                                                                   {"streakOne", &c.streakOne},
                                                                   {"streakMany", &c.streakMany},
                                                                   {"resultsTitle", &c.resultsTitle},
                                                                   {"resultsDate", &c.resultsDate},
                                                                   {"resultsLP", &c.resultsLP},
                                                                   {"resultsKills", &c.resultsKills},
                                                                   {"resultsStreak", &c.resultsStreak},
                                                                   {"resultsBest", &c.resultsBest},
                                                                   {"resultsNewBest", &c.resultsNewBest},
                                                                   {"share", &c.share},
                                                                   {"menu", &c.menu},
                                                                   {"shared", &c.shared},
                                                                   {"verified", &c.verified},
                                                                   {"notVerified", &c.notVerified}})
    *field = captions[std::string("daily/") + key];
  return c;
}

DailyContent LoadDailyContent(const std::string& contentDir) { return DailyContentFrom(LoadCaptions(contentDir)); }

std::string Fill(std::string_view caption, std::initializer_list<std::pair<std::string_view, std::string>> values) {
  std::string out;
  size_t at = 0;
  while (at < caption.size()) {
    bool filled = false;
    if (caption[at] == '{') {
      for (const auto& [name, value] : values) {
        // The size test comes before the closing brace is read, so a caption ending in "{lp" isn't
        // read past its end. Requiring the brace keeps the name "lp" from matching "{lps}".
        if (caption.substr(at + 1, name.size()) == name && at + 1 + name.size() < caption.size() &&
            caption[at + 1 + name.size()] == '}') {
          // The scan moves on past the placeholder, so braces inside a value are not expanded in
          // turn.
          out += value;
          at += name.size() + 2;
          filled = true;
          break;
        }
      }
    }
    // A brace that starts no known name is copied as it stands.
    if (!filled) out += caption[at++];
  }
  return out;
}

std::string Grouped(int64_t n) {
  const bool negative = n < 0;
  // Negating as unsigned avoids overflow for the lowest int64_t, whose magnitude doesn't fit in
  // int64_t.
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  const std::string digits = std::to_string(magnitude);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where a multiple of three digits remains: for 4210, at i = 1 with three left.
    // Without i > 0, 210 would become ",210".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

}  // namespace iaido::content
