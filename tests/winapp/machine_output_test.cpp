// ovametric's output for programs: the monitoring plugin's status and exit code, the JSON
// document against its schema and the OpenMetrics text against the format's rules, on a machine
// file with limits, a hidden drive and an offline one, and on real mounts against statvfs.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/platform/host/mount_report.h"
#include "tests/platform/host/private_mounts.h"
#include "tests/platform/scratch_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/run_program.h"
#include "winapp/drive_facts.h"

namespace {

const std::string kOvametric = std::string(OVAMETRIC_BINARY_DIR) + "/ovametric";

// Clusters of one report megabyte (2000 sectors of 512 bytes): C: 300 of 1000 MB free, D: 40 of
// 1000 (4.0 %), E: whose free-space call fails (offline), F: 10 of 1000.
constexpr char kMachine[] =
    "[PC]\nDosVersion=6.22\nWindowsDir=.\n"
    "[C]\nLabel=SYSTEM\nSectorsPerCluster=2000\nTotalClusters=1000\nFreeClusters=300\n"
    "[D]\nSectorsPerCluster=2000\nTotalClusters=1000\nFreeClusters=40\n"
    "[E]\nAttributes=0x1000\nSectorsPerCluster=2000\nTotalClusters=1000\nFreeSpace=fail\n"
    "[F]\nSectorsPerCluster=2000\nTotalClusters=1000\nFreeClusters=10\n";

ova_test::ProgramResult RunOvametric(const ScratchFolder& folder, const std::string& settings,
                                     std::vector<std::string> arguments) {
  folder.Write("KOVA.INI", "[KOVA]\n" + settings);
  ova_test::ProgramRun run;
  run.arguments = std::move(arguments);
  run.variables = {{"OVAMETRIC_PC", folder.Write("pc.pc", kMachine)}};
  return ova_test::RunProgram(kOvametric, run);
}

TEST(MachineOutput, TheCheckGivesTheStatusOfTheShownDrivesAndItsExitCode) {
  const std::string perfC = "'C:'=307200000B;;;0;1024000000 'C:%'=30.0%;;;0;100";
  const std::string perfD = "'D:'=40960000B;;;0;1024000000 'D:%'=4.0%;;;0;100";
  const std::string perfF = "'F:'=10240000B;;;0;1024000000 'F:%'=1.0%;;;0;100";
  struct Case {
    const char* settings;
    int exitCode;
    std::string line;
  } const cases[] = {
      // E: hidden: what is shown answers and nothing is under a limit.
      {"SkipDrive=E\n", 0, "OVAMETRIC OK - 3 drives | " + perfC + " " + perfD + " " + perfF},
      // The offline drive shown is a warning, its value unknown.
      {"SkipDrive=F\n", 1, "OVAMETRIC WARNING - E: offline | " + perfC + " " + perfD + " 'E:'=U"},
      // Limits crossed: each named with its figure; the offline drive too; the hidden F: under its
      // own limit says nothing. A free limit is met at the figure itself (300.0 at 300).
      {"SkipDrive=F\nFreeC=300\nPercD=5\nFreeF=500\n", 2,
       "OVAMETRIC CRITICAL - C: 300.0 MB free (limit 300 MB), D: 4.0 % free (limit 5 %), "
       "E: offline | 'C:'=307200000B;;307200000:;0;1024000000 'C:%'=30.0%;;;0;100 "
       "'D:'=40960000B;;;0;1024000000 'D:%'=4.0%;;5:;0;100 'E:'=U"},
      // A limit just under the figure does not fire; letters and negatives are no limits.
      {"SkipDrive=E,F\nFreeC=299\nPercD=3\nFreeD=abc\nPercC=-5\n", 0,
       "OVAMETRIC OK - 2 drives | 'C:'=307200000B;;306176000:;0;1024000000 'C:%'=30.0%;;;0;100 "
       "'D:'=40960000B;;;0;1024000000 'D:%'=4.0%;;3:;0;100"},
  };
  ScratchFolder folder;
  for (const Case& c : cases) {
    const ova_test::ProgramResult r = RunOvametric(folder, c.settings, {"--check"});
    EXPECT_EQ(r.exitCode, c.exitCode) << c.settings << r.failure << r.error;
    EXPECT_EQ(r.output, c.line + "\n") << c.settings;
    EXPECT_EQ(r.error, "") << c.settings;
  }

  // Every performance value in the form the plugin guidelines give:
  // 'label'=value[unit];[warn];[crit];[min];[max], or U.
  const ova_test::ProgramResult r = RunOvametric(folder, "FreeC=300\n", {"--check"});
  const std::string data = r.output.substr(r.output.find(" | ") + 3);
  const std::regex value(R"('([^'=]+)'=(U|[0-9]+(\.[0-9]+)?(B|%)(;[0-9.:]*){4}))");
  std::istringstream words(data);
  std::string word;
  int values = 0;
  while (words >> word) {
    EXPECT_TRUE(std::regex_match(word, value)) << word;
    ++values;
  }
  EXPECT_EQ(values, 7) << data;  // two per measured drive, one for E:
}

TEST(MachineOutput, ACheckThatCannotSurveyIsUnknown) {
  ova_test::ProgramRun run;
  run.arguments = {"--check"};
  run.variables = {{"OVAMETRIC_PC", "/nonexistent/pc.pc"}};
  const ova_test::ProgramResult r = ova_test::RunProgram(kOvametric, run);
  EXPECT_EQ(r.exitCode, 3) << r.failure;
  EXPECT_EQ(r.output.rfind("OVAMETRIC UNKNOWN - machine file /nonexistent/pc.pc", 0), 0u)
      << r.output;

  run.arguments = {"--json", "extra"};
  const ova_test::ProgramResult extra = ova_test::RunProgram(kOvametric, run);
  EXPECT_EQ(extra.exitCode, 1);
  EXPECT_EQ(extra.error, "ovametric: too many arguments for --json\n");
}

// Validates `json` against the schema in docs/ with python3's jsonschema and answers one line
// per drive: letter, kind, mount, label, offline, hidden, total, free, percent, limits, under.
std::string ValidatedDrives(const std::string& json, std::string* problem) {
  if (test_support::Shell("/usr/bin/python3 -c 'import jsonschema' 2>&1 && echo yes") != "yes\n") {
    *problem = "python3-jsonschema is not installed (scripts/setup.sh installs it)";
    return {};
  }
  ScratchFolder folder;
  const std::string document = folder.Write("out.json", json);
  const std::string script = folder.Write(
      "check.py",
      "import json, sys, jsonschema\n"
      "schema = json.load(open(sys.argv[1]))\n"
      "doc = json.load(open(sys.argv[2], encoding='utf-8'))\n"
      "jsonschema.validate(doc, schema, format_checker=jsonschema.FormatChecker())\n"
      "for d in doc['drives']:\n"
      "    print(d['drive'], d['symbol'] + d['kind'], d['mount'], d['label'], d['offline'],\n"
      "          d['hidden'], d['total_bytes'], d['free_bytes'], d['percent_free'],\n"
      "          d['limits']['free_megabytes'], d['limits']['percent'],\n"
      "          d['under_limit']['free'], d['under_limit']['percent'])\n");
  return test_support::Shell("/usr/bin/python3 " + script + " " +
                             std::string(OVAMETRIC_SOURCE_DIR) +
                             "/docs/ovametric-json.schema.json " + document + " 2>&1");
}

TEST(MachineOutput, TheJsonDocumentFollowsItsSchemaAndHoldsEveryDrive) {
  ScratchFolder folder;
  const ova_test::ProgramResult r =
      RunOvametric(folder, "SkipDrive=F\nFreeC=300\nPercD=5\n", {"--json"});
  ASSERT_EQ(r.exitCode, 0) << r.failure << r.error;
  std::string problem;
  const std::string drives = ValidatedDrives(r.output, &problem);
  if (!problem.empty())
    GTEST_SKIP() << problem;
  EXPECT_EQ(drives,
            "C:  fixed None SYSTEM False False 1024000000 307200000 30.0 300 None True False\n"
            "D:  fixed None None False False 1024000000 40960000 4.0 None 5 False True\n"
            "E: #network None None True False None None None None None False False\n"
            "F:  fixed None None False True 1024000000 10240000 1.0 None None False False\n");

  // The sample PC: every kind it has is named, and the document is valid.
  ova_test::ProgramRun sample;
  sample.arguments = {"--json"};
  sample.variables = {{"OVAMETRIC_PC", "sample"}};
  const std::string kinds =
      ValidatedDrives(ova_test::RunProgram(kOvametric, sample).output, &problem);
  for (const char* kind : {"#network", ">cdrom", "^ram", "*driver", "!overlay"})
    EXPECT_NE(kinds.find(kind), std::string::npos) << kind << "\n" << kinds;
}

// The OpenMetrics text: families declared once before their samples, names with their unit's
// suffix, label values quoted, one sample per name and label set, "# EOF" last.
void ExpectOpenMetrics(const std::string& text) {
  ASSERT_GE(text.size(), 6u);
  EXPECT_EQ(text.substr(text.size() - 6), "# EOF\n");
  const std::regex type(R"(# TYPE ([a-z_]+) gauge)");
  const std::regex unit(R"(# UNIT ([a-z_]+) ([a-z]+))");
  const std::regex help(R"(# HELP ([a-z_]+) .+)");
  const std::regex sample(R"(([a-z_]+)\{((?:[a-z]+="(?:[^"\\]|\\.)*",?)+)\} [0-9]+)");
  std::set<std::string> families, samples;
  std::string current;
  std::istringstream lines(text);
  std::string line;
  std::smatch m;
  while (std::getline(lines, line)) {
    if (line == "# EOF") {
      EXPECT_FALSE(std::getline(lines, line)) << "text after # EOF";
      break;
    }
    if (std::regex_match(line, m, type)) {
      EXPECT_TRUE(families.insert(m[1]).second) << "family declared twice: " << line;
      current = m[1];
    } else if (std::regex_match(line, m, unit)) {
      EXPECT_EQ(m[1], current) << line;
      const std::string name = m[1], suffix = "_" + std::string(m[2]);
      EXPECT_EQ(name.substr(name.size() - suffix.size()), suffix) << line;
    } else if (std::regex_match(line, m, help)) {
      EXPECT_EQ(m[1], current) << line;
    } else if (std::regex_match(line, m, sample)) {
      EXPECT_EQ(m[1], current) << "sample outside its family: " << line;
      EXPECT_TRUE(samples.insert(line.substr(0, line.rfind(' '))).second) << "twice: " << line;
    } else {
      ADD_FAILURE() << "not OpenMetrics: " << line;
    }
  }
}

TEST(MachineOutput, OpenMetricsTextHoldsTheFiguresAndIsWrittenWhole) {
  ScratchFolder folder;
  const ova_test::ProgramResult r =
      RunOvametric(folder, "SkipDrive=F\nFreeC=300\nPercD=5\n", {"--openmetrics"});
  ASSERT_EQ(r.exitCode, 0) << r.failure << r.error;
  ExpectOpenMetrics(r.output);
  for (const char* sample : {
           "ovametric_free_bytes{drive=\"C:\",mount=\"\",kind=\"fixed\"} 307200000\n",
           "ovametric_size_bytes{drive=\"D:\",mount=\"\",kind=\"fixed\"} 1024000000\n",
           "ovametric_offline{drive=\"E:\",mount=\"\",kind=\"network\"} 1\n",
           "ovametric_free_limit_bytes{drive=\"C:\",mount=\"\",kind=\"fixed\"} 307200000\n",
           "ovametric_under_limit{drive=\"C:\",mount=\"\",kind=\"fixed\",limit=\"free\"} 1\n",
           "ovametric_under_limit{drive=\"D:\",mount=\"\",kind=\"fixed\",limit=\"percent\"} 1\n",
       })
    EXPECT_NE(r.output.find(sample), std::string::npos) << sample << r.output;
  EXPECT_EQ(r.output.find("drive=\"F:\""), std::string::npos) << "the hidden drive: " << r.output;
  EXPECT_EQ(r.output.find("drive=\"E:\",mount=\"\",kind=\"network\"} 0"), std::string::npos);

  // Into a file: the same text, the file's mode kept; a folder in its place is refused.
  const std::string file = folder.File("drives.prom");
  folder.Write("drives.prom", "old\n");
  std::filesystem::permissions(file, std::filesystem::perms(0640));
  const ova_test::ProgramResult written =
      RunOvametric(folder, "SkipDrive=F\nFreeC=300\nPercD=5\n", {"--openmetrics", file});
  EXPECT_EQ(written.exitCode, 0) << written.error;
  EXPECT_EQ(written.output, "");
  EXPECT_EQ(folder.Read("drives.prom"), r.output);
  EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0640));
  std::filesystem::create_directory(folder.File("folder.prom"));
  const ova_test::ProgramResult refused =
      RunOvametric(folder, "", {"--openmetrics", folder.File("folder.prom")});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.error, "ovametric: cannot write " + folder.File("folder.prom") + "\n");
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("folder.prom")));
}

// On real mounts: the exact byte counts are those statvfs gives for the mount point, and the
// mount point is the one made.
TEST(MachineOutput, OnThisComputerTheBytesAreThoseOfStatvfs) {
  const hosttest::IsolatedRun run = hosttest::RunWithPrivateMounts([](const std::string& scratch) {
    hosttest::MountOrSkip("ovatest", scratch, "tmpfs", 0, "size=1m");
    const std::string disk = scratch + "/disk with blank";
    std::filesystem::create_directories(disk);
    hosttest::MountOrSkip("ovatest", disk, "tmpfs", 0, "size=3m");
    std::ofstream(disk + "/filler").write(std::string(700 * 1024, 'x').data(), 700 * 1024);
    hosttest::PinDrives(scratch, "T=" + disk + "\n");
    hosttest::UseHost();
    std::ostringstream report;
    for (const DriveFacts& d : SurveyDriveFacts()) {
      if (d.letter != 'T')
        continue;
      struct statvfs s {};
      ::statvfs(disk.c_str(), &s);
      report << "mount=" << (d.mountPoint == disk) << "\nkind=" << DriveKindWord(d.symbol)
             << "\ntotal=" << d.totalBytes
             << "\nstatvfs.total=" << uint64_t{s.f_blocks} * s.f_frsize << "\nfree=" << d.freeBytes
             << "\nstatvfs.free=" << uint64_t{s.f_bavail} * s.f_frsize << "\n";
    }
    return report.str();
  });
  SKIP_OR_EXPECT_RAN(run);
  const std::string& r = run.output;
  EXPECT_EQ(hosttest::Value(r, "mount"), "1") << r;
  EXPECT_EQ(hosttest::Value(r, "kind"), "ram") << r;
  EXPECT_EQ(hosttest::Value(r, "total"), hosttest::Value(r, "statvfs.total")) << r;
  EXPECT_EQ(hosttest::Value(r, "free"), hosttest::Value(r, "statvfs.free")) << r;
}

}  // namespace
