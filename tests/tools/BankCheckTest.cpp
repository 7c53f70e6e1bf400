// The listening check of the factory bank on a few programs that once clipped, ended with a tick or
// held an offset: each has to meet what a producer expects of its kind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One row of the tool's tab-separated table, by column name.
using Row = std::map<std::string, std::string>;

std::vector<Row> RunBankCheck(const std::string& arguments, int* status) {
  FILE* pipe = popen((std::string(BANKCHECK_TOOL) + " " + arguments).c_str(), "r");
  std::string out;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  *status = pclose(pipe);
  std::vector<Row> rows;
  std::istringstream lines(out);
  std::string line;
  std::vector<std::string> header;
  while (std::getline(lines, line)) {
    std::vector<std::string> cells;
    std::istringstream fields(line);
    for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(cell);
    if (header.empty()) {
      header = cells;
      continue;
    }
    Row row;
    for (size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
    rows.push_back(row);
  }
  return rows;
}

double Number(const Row& row, const char* column) { return std::stod(row.at(column)); }

}  // namespace

TEST(BankCheck, ChosenProgramsMeetTheirKind) {
  int status = -1;
  // Kicks that ended in mid-cycle (38, the shortest, once collapsed within a few milliseconds from
  // its fuzz), a bass and a pad that ran into the limiter, a harmonica that held an offset.
  const std::vector<Row> rows = RunBankCheck("--tsv --programs 12,29,36,38,72,89,95", &status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(rows.size(), 7u);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.at("program") + " " + r.at("name"));
    if (r.at("kind") == "kick") {
      EXPECT_GE(Number(r, "fall_ms"), 15.0);  // fades over a cycle or more
      EXPECT_LT(Number(r, "low_pct"), 1.0);   // no thump of a swinging offset
      EXPECT_GE(Number(r, "body"), 0.8);      // a short note keeps the kick's length
    } else {
      EXPECT_LE(Number(r, "ceiling_pct"), 1.0);
      EXPECT_LE(Number(r, "dc_dbfs"), -50.0);
    }
  }
}

namespace {

// The programs whose data stays as it is: those the instrument fixes in full (the section header
// "#SYNTH SOUNDS#" and its saw and square leads), those the golden renders pin, and "Saw Lead 3", the
// base of a golden one.
bool Kept(int program) {
  for (int kept : {20, 33, 49, 96, 99, 100, 102, 103, 106, 109, 111, 112})
    if (program == kept) return true;
  return false;
}

// A stretch of the bank; the stretches run side by side.
struct BankStretch {
  const char* label;
  const char* programs;
};

void PrintTo(const BankStretch& s, std::ostream* os) { *os << s.label; }

class BankCheckWhole : public ::testing::TestWithParam<BankStretch> {};

}  // namespace

TEST_P(BankCheckWhole, KicksFadeAndTonalProgramsStayUnderTheCeiling) {
  int status = -1;
  const std::vector<Row> rows = RunBankCheck(std::string("--tsv --programs ") + GetParam().programs, &status);
  ASSERT_EQ(status, 0);
  ASSERT_FALSE(rows.empty());
  for (const Row& r : rows) {
    const int program = std::stoi(r.at("program"));
    if (Kept(program)) continue;
    SCOPED_TRACE(r.at("program") + " " + r.at("name"));
    if (r.at("kind") == "kick") {
      // A fade of a cycle or more, no 30 dB within 35 ms, nothing left to thump after it.
      EXPECT_GE(Number(r, "fall_ms"), 15.0);
      EXPECT_LE(Number(r, "steepest_db"), 30.0);
      EXPECT_LE(Number(r, "thump_db"), -30.0);
      EXPECT_LT(Number(r, "low_pct"), 1.0);
      EXPECT_GE(Number(r, "body"), 0.8);
    } else {
      // A four-note chord at full velocity: the limiter's ceiling ticks at every touch.
      EXPECT_LE(Number(r, "chord_ceiling_pct"), 0.1);
    }
  }
}

// The distorted kicks, and the tonal programs: basses, strings, winds, pads and synths (the sound
// effects between them are held single notes).
INSTANTIATE_TEST_SUITE_P(
    Bank, BankCheckWhole,
    ::testing::Values(BankStretch{"Kicks12To36", "12-36"}, BankStretch{"Kicks37To60", "37-60"},
                      BankStretch{"Tonal71To90", "71-90"}, BankStretch{"Tonal91To110", "91-110"},
                      BankStretch{"Tonal111To127", "111-127"}),
    [](const ::testing::TestParamInfo<BankStretch>& info) { return std::string(info.param.label); });

TEST(BankCheck, ToneHoldsAt48And96kHz) {
  // The programs once heard to change their top end or their kick with the host's rate, and a plain
  // saw: every third-octave band from 500 Hz to 16 kHz within 1 dB of 44.1 kHz.
  int status = -1;
  const std::vector<Row> rows = RunBankCheck("--tone --tsv", &status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(rows.size(), 10u);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.at("name") + " at " + r.at("rate") + " Hz");
    EXPECT_LE(std::fabs(Number(r, "worst_db")), 1.0) << "at " << r.at("centre_hz") << " Hz";
  }
}

TEST(BankCheck, RefusesUnknownProgramsAndKeys) {
  int status = -1;
  RunBankCheck("--programs 200 2>/dev/null", &status);
  EXPECT_NE(status, 0);
  RunBankCheck("--programs 1 --set NoSuchKey=0.5 2>/dev/null", &status);
  EXPECT_NE(status, 0);
}
