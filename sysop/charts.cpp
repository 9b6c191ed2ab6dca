#include "sysop/charts.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "kit/text.h"
#include "publish/render.h"
#include "store/state.h"
#include "sysop/balance_report.h"

namespace {
constexpr int kWidth = 960;
constexpr int kLeft = 80;
constexpr int kRight = 30;
constexpr int kPlotWidth = kWidth - kLeft - kRight;
constexpr int kChartHeight = 420;
constexpr int kPlotTop = 60;
constexpr int kPlotHeight = 290;
// Won and lost told apart without red and green: blue, and orange over hatching; fled a
// light sky blue between them. Each also has its name in the legend and every bar's tip.
constexpr const char* kWon = "#0072b2";
constexpr const char* kFled = "#9ad0f0";
constexpr const char* kLost = "url(#lost)";
constexpr const char* kLostColour = "#e69f00";
// Room above the charts for the line that tells what was played.
constexpr int kAboutHeight = 44;

std::string num(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", x);
  return text;
}

std::string text(double x, double y, const std::string& words, const std::string& style = "") {
  return "<text x=\"" + num(x) + "\" y=\"" + num(y) + "\"" + (style.empty() ? "" : " " + style) +
         ">" + HTMLTEXT(words) + "</text>\n";
}

std::string line(double x1, double y1, double x2, double y2, const std::string& style) {
  return "<line x1=\"" + num(x1) + "\" y1=\"" + num(y1) + "\" x2=\"" + num(x2) + "\" y2=\"" +
         num(y2) + "\" " + style + "/>\n";
}

std::string rect(double x, double y, double w, double h, const std::string& fill,
                 const std::string& tip = "") {
  return "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" +
         num(h) + "\" fill=\"" + fill + "\">" +
         (tip.empty() ? "" : "<title>" + HTMLTEXT(tip) + "</title>") + "</rect>\n";
}

// A round top for an axis of four steps: 4, 8, 20, 40, 100, 200... at or above the largest
// value.
int axisTop(int largest) {
  for (int scale = 1;; scale *= 10) {
    for (int step : {1, 2, 5}) {
      if (4 * step * scale >= largest) {
        return 4 * step * scale;
      }
    }
  }
}

// The value axis on the left with five steps, its gridlines, and its name turned upright.
std::string valueAxis(int top, const std::string& name, const std::string& unit) {
  std::string svg;
  for (int k = 0; k <= 4; ++k) {
    const double y = kPlotTop + kPlotHeight - kPlotHeight * k / 4.0;
    svg += line(kLeft, y, kLeft + kPlotWidth, y, "stroke=\"#dddddd\"");
    svg += text(kLeft - 8, y + 4, std::to_string(top * k / 4) + unit, "text-anchor=\"end\"");
  }
  svg += line(kLeft, kPlotTop, kLeft, kPlotTop + kPlotHeight, "stroke=\"#333333\"");
  svg += line(kLeft, kPlotTop + kPlotHeight, kLeft + kPlotWidth, kPlotTop + kPlotHeight,
              "stroke=\"#333333\"");
  svg += "<text transform=\"translate(22," + num(kPlotTop + kPlotHeight / 2.0) +
         ") rotate(-90)\" text-anchor=\"middle\">" + HTMLTEXT(name) + "</text>\n";
  return svg;
}

std::string levelChart(const BALANCE& bal) {
  int latest = 1;
  for (const auto& [level, days] : bal.daysToLevel) {
    latest = std::max(latest, days.back());
  }
  const int top = axisTop(latest);
  auto x = [](int level) { return kLeft + kPlotWidth * (level - 0.5) / MAXLEVELS; };
  auto y = [&](int day) { return kPlotTop + kPlotHeight - kPlotHeight * day / double(top); };
  std::string svg =
      text(kLeft, 28,
           "Days of play to reach each level (" + std::to_string(kBalanceVisitsPerDay) +
               " visits a day, " + std::to_string(bal.careers) + " heroes)",
           "class=\"title\"");
  svg += valueAxis(top, "days of play", "");
  std::string upper;
  std::string lower;
  std::string median;
  for (const auto& [level, days] : bal.daysToLevel) {
    upper += num(x(level)) + "," + num(y(days.back())) + " ";
    lower = num(x(level)) + "," + num(y(days.front())) + " " + lower;
    median += num(x(level)) + "," + num(y(MEDIANDAY(days))) + " ";
  }
  svg += "<polygon points=\"" + upper + lower + "\" fill=\"#9cc3e6\" fill-opacity=\"0.6\"/>\n";
  svg +=
      "<polyline points=\"" + median + "\" fill=\"none\" stroke=\"#1f5f9e\" stroke-width=\"2\"/>\n";
  for (const auto& [level, days] : bal.daysToLevel) {
    svg += "<circle cx=\"" + num(x(level)) + "\" cy=\"" + num(y(MEDIANDAY(days))) +
           "\" r=\"3\" fill=\"#1f5f9e\"><title>" +
           HTMLTEXT("level " + std::to_string(level) + ": day " + std::to_string(MEDIANDAY(days)) +
                    " for the median hero, " + std::to_string(days.front()) + " to " +
                    std::to_string(days.back()) + " for all, reached by " +
                    std::to_string(days.size()) + " of " + std::to_string(bal.careers)) +
           "</title></circle>\n";
  }
  for (int level = 1; level <= MAXLEVELS; ++level) {
    svg += text(x(level), kPlotTop + kPlotHeight + 18, std::to_string(level),
                "text-anchor=\"middle\"");
  }
  svg += text(kLeft + kPlotWidth / 2.0, kPlotTop + kPlotHeight + 40, "level",
              "text-anchor=\"middle\"");
  const double legend = kPlotTop - 22;
  svg += line(kLeft + 10, legend, kLeft + 40, legend, "stroke=\"#1f5f9e\" stroke-width=\"2\"");
  svg += text(kLeft + 46, legend + 4, "the median hero");
  svg += rect(kLeft + 190, legend - 6, 30, 12, "#9cc3e6");
  svg += text(kLeft + 226, legend + 4, "from the quickest hero to the slowest");
  return svg;
}

// The lost share's fill: orange with dark diagonal hatching.
std::string lostPattern() {
  return std::string(
             "<defs><pattern id=\"lost\" width=\"6\" height=\"6\" "
             "patternUnits=\"userSpaceOnUse\" patternTransform=\"rotate(45)\">"
             "<rect width=\"6\" height=\"6\" fill=\"") +
         kLostColour +
         "\"/><line x1=\"0\" y1=\"0\" x2=\"0\" y2=\"6\" stroke=\"#5a3a00\" "
         "stroke-width=\"2\"/></pattern></defs>\n";
}

std::string fightChart(const BALANCE& bal) {
  std::string svg = text(kLeft, 28,
                         "How fights end, by level band and area (" +
                             std::to_string(kBalanceBandVisits) + " visits of 11 fights each)",
                         "class=\"title\"");
  svg += valueAxis(100, "share of the fights", "%");
  std::vector<int> levels;
  for (const BANDTALLY& t : bal.bands) {
    if (levels.empty() || levels.back() != t.level) {
      levels.push_back(t.level);
    }
  }
  // Bars no wider than a band of four would have, whatever few bands there are.
  const double group = kPlotWidth / double(std::max<std::size_t>(levels.size(), 4));
  const double bar = group / (kBalanceAreas + 1.5);
  for (const BANDTALLY& t : bal.bands) {
    const auto g = std::find(levels.begin(), levels.end(), t.level) - levels.begin();
    const double x0 = kLeft + group * static_cast<double>(g) + bar * (t.area - 0.25);
    double bottom = kPlotTop + kPlotHeight;
    const std::string tip = "level " + std::to_string(t.level) + ", area " +
                            std::to_string(t.area) + ": " + ROUNDTEXT(SHARE(t.won, t)) + "% won, " +
                            ROUNDTEXT(SHARE(t.fled, t)) + "% fled, " + ROUNDTEXT(SHARE(t.lost, t)) +
                            "% lost";
    for (const auto& [part, colour] :
         {std::pair{t.won, kWon}, std::pair{t.fled, kFled}, std::pair{t.lost, kLost}}) {
      const double h = kPlotHeight * SHARE(part, t) / 100;
      bottom -= h;
      svg += rect(x0, bottom, bar * 0.9, h, colour, tip);
    }
    svg += text(x0 + bar * 0.45, kPlotTop + kPlotHeight + 14, std::to_string(t.area),
                "text-anchor=\"middle\" class=\"small\"");
  }
  for (std::size_t g = 0; g < levels.size(); ++g) {
    svg += text(kLeft + group * (static_cast<double>(g) + 0.5), kPlotTop + kPlotHeight + 32,
                "level " + std::to_string(levels[g]), "text-anchor=\"middle\"");
  }
  svg +=
      text(kLeft + kPlotWidth / 2.0, kPlotTop + kPlotHeight + 52,
           "area 1 to 5 at each level band, the hero equipped as the careers were on reaching it",
           "text-anchor=\"middle\"");
  double legend = kLeft + 10;
  for (const auto& [name, colour] :
       {std::pair{"won", kWon}, std::pair{"fled", kFled}, std::pair{"lost", kLost}}) {
    svg += rect(legend, kPlotTop - 28, 14, 12, colour);
    svg += text(legend + 20, kPlotTop - 18, name);
    legend += 80;
  }
  return lostPattern() + svg;
}

std::string svgOpen(int height) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kWidth) +
         "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(kWidth) +
         " " + std::to_string(height) +
         "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"13\">\n"
         "<style>.title { font-size: 17px; font-weight: bold; } .small { font-size: 10px; } "
         ".warning { fill: #b00000; font-weight: bold; } .about { fill: #333333; }</style>\n"
         "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
}

std::string chart(const std::string& drawing, int top) {
  return "<g transform=\"translate(0," + std::to_string(top) + ")\">\n" + drawing + "</g>\n";
}

std::string htmlTable(const BALANCETABLE& table) {
  std::string html = "<h2>" + HTMLTEXT(table.title) + "</h2>\n<div class=\"wide\"><table>\n<tr>";
  for (const std::string& h : table.header) {
    html += "<th>" + HTMLTEXT(h) + "</th>";
  }
  html += "</tr>\n";
  for (const auto& row : table.rows) {
    html += "<tr>";
    for (const std::string& c : row) {
      html += "<td>" + HTMLTEXT(c) + "</td>";
    }
    html += "</tr>\n";
  }
  return html + "</table></div>\n";
}
}  // namespace

std::string BALANCESVG(const BALANCE& BAL) {
  const std::vector<std::string> warnings = BALANCEWARNINGS(BAL);
  const int height = kAboutHeight + 2 * kChartHeight + 20 + 24 * static_cast<int>(warnings.size());
  const auto [folder, play] = BALANCEABOUT(BAL);
  std::string svg =
      svgOpen(height) + text(kLeft, 18, folder, "class=\"about\"") +
      text(kLeft, 36, play + ", made " + READABLETIME(BAL.madeAt), "class=\"about\"") +
      chart(levelChart(BAL), kAboutHeight) + chart(fightChart(BAL), kAboutHeight + kChartHeight);
  int y = kAboutHeight + 2 * kChartHeight + 10;
  for (const std::string& w : warnings) {
    svg += text(kLeft, y, "Warning: " + w, "class=\"warning\"");
    y += 24;
  }
  return svg + "</svg>\n";
}

// On a phone the charts keep the size of their labels and scroll sideways, as the wide
// tables do.
std::string BALANCEHTML(const BALANCE& BAL) {
  const auto [folder, play] = BALANCEABOUT(BAL);
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n"
      "<title>Stormhallow: the balance of the game</title>\n"
      "<style>body { font-family: sans-serif; margin: 2em; } "
      ".wide { overflow-x: auto; } table { border-collapse: collapse; } "
      "td, th { border: 1px solid #bbbbbb; padding: 2px 8px; text-align: right; } "
      ".warning { color: #b00000; font-weight: bold; } "
      "@media (max-width: 40em) { body { margin: 1em .5em; } }</style>\n</head>\n<body>\n"
      "<h1>The balance of the game</h1>\n<p>" +
      HTMLTEXT(folder) + ", " + HTMLTEXT(play) + ", made " + HTMLTIME(BAL.madeAt) + "</p>\n";
  for (const std::string& w : BALANCEWARNINGS(BAL)) {
    html += "<p class=\"warning\">Warning: " + HTMLTEXT(w) + "</p>\n";
  }
  html += "<div class=\"wide\">" + svgOpen(kChartHeight) + levelChart(BAL) + "</svg></div>\n" +
          htmlTable(LEVELTABLE(BAL));
  html += "<div class=\"wide\">" + svgOpen(kChartHeight) + fightChart(BAL) + "</svg></div>\n" +
          htmlTable(FIGHTTABLE(BAL));
  return html + "</body>\n</html>\n";
}
