#pragma once
// The daily run's captions (the "daily" group of content/captions.json): the menu's DAILY button
// and its notes, the daily results screen, and the line over a daily replay whose score was
// verified. Captions hold {date}, {lp}, {kills}, {streak}, {days}, {file} and {why}, filled in by Fill.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace iaido::content {

struct DailyContent {
  std::string button, bestToday, noRunToday, streakOne, streakMany;
  std::string resultsTitle, resultsDate, resultsLP, resultsKills, resultsStreak, resultsBest, resultsNewBest;
  std::string share, menu, shared, verified, notVerified;
};

class Captions;
DailyContent DailyContentFrom(const Captions& captions);
// Reads the captions of a content folder; throws ContentError on a bad file or a missing caption.
DailyContent LoadDailyContent(const std::string& contentDir);

// The caption with each "{name}" replaced by its value.
std::string Fill(std::string_view caption, std::initializer_list<std::pair<std::string_view, std::string>> values);
// 4210 as "4,210".
std::string Grouped(int64_t n);

}  // namespace iaido::content
