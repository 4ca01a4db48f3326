// The helmert2d and helmert3d jobs: residuals of a fit, parameter files written and read back,
// applying parameters, refusals and usage errors.
#include "cli/cli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Runs cli::Main over the whole argument list, job name included, with the given text as standard
// input.
struct Job {
    std::istringstream in;
    std::ostringstream out, err;
    cli::Context ctx{in, out, err};
    int status;
    Job(std::vector<std::string> args, std::string input = "") : in(std::move(input)) {
        status = cli::Main(args, ctx);
    }
};

// A scratch folder named by the process id, removed with its files by the destructor.
class Folder {
public:
    Folder()
        : path_(fs::temp_directory_path() / ("vantrel-helmert-" + std::to_string(::getpid()))) {
        fs::create_directories(path_);
    }
    ~Folder() { fs::remove_all(path_); }
    std::string File(const std::string &name, const std::string &bytes) const {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
        return (path_ / name).string();
    }
    std::string Path(const std::string &name) const { return (path_ / name).string(); }
    static std::string Read(const std::string &path) {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

private:
    fs::path path_;
};

// The cross worked by hand in helmert_calc_test: residuals (-2, 0), (1, 1), (0, 0), (1, -1) mm,
// dx = 1000.001, dy = 2000, rotation 90 deg - 2.06265", rms 1.41421 mm.
const char *const kCross = "name,x1,y1,x2,y2\n"
                           "A,100,0,1000.004,2100\n"
                           "B,0,100,900,2000\n"
                           "C,-100,0,1000,1900\n"
                           "D,0,-100,1100,2000\n";

TEST(Helmert2dJob, FitWritesResidualsAndParameters) {
    Folder folder;
    const std::string common = folder.File("common.csv", kCross);
    const std::string params = folder.Path("p.txt");
    Job r({"helmert2d", "--fit", common, "--params-out", params});
    ASSERT_EQ(r.status, cli::kOk) << r.err.str();
    // Residuals are in metres to four places: the hand values of −2, 1, 1 and −1 mm.
    EXPECT_EQ(r.out.str(), "name,vx,vy\n"
                           "A,-0.0020,0.0000\n"
                           "B,0.0010,0.0010\n"
                           "C,0.0000,0.0000\n"
                           "D,0.0010,-0.0010\n");
    // The parameters file keeps full precision, unlike the table: rotation_sec is 90 × 3600 −
    // 2.06265 = 323997.93735. The rms matches √(8 mm² / (8 − 4)) = 1.41421 mm, with squared
    // residuals 4 + 1 + 1 + 1 + 1 = 8 mm² over 8 coordinates less 4 parameters.
    EXPECT_EQ(Folder::Read(params), "dx=1000.001\n"
                                    "dy=2000\n"
                                    "rotation_sec=323997.93735193758\n"
                                    "scale_ppm=5.000000413701855e-05\n"
                                    "rms=0.0014142135623798479\n");

    // The parameters file carries the point (50, 50) as the model does by hand:
    // (1000.001 + 1e-5 * 50 - 50, 2000 + 50 + 1e-5 * 50) = (950.0015, 2050.0005).
    Job a({"helmert2d", "--params", params, "--apply", "-", "--decimals", "5"}, "Q 50 50\n");
    ASSERT_EQ(a.status, cli::kOk) << a.err.str();
    EXPECT_EQ(a.out.str(), "name,x,y\nQ,950.00150,2050.00050\n");

    // Fit and apply in one go give the same figures.
    Job both({"helmert2d", "--fit", common, "--apply", "-", "--decimals", "5"}, "Q 50 50\n");
    EXPECT_EQ(both.out.str(), a.out.str());
}

TEST(Helmert2dJob, RefusalsAndUsage) {
    Folder folder;
    // A single common point is refused as fewer than two.
    Job one({"helmert2d", "--fit", folder.File("one.csv", "A,1,2,3,4\n")});
    EXPECT_EQ(one.status, cli::kFault);
    EXPECT_NE(one.err.str().find("公共点不足 2 个"), std::string::npos) << one.err.str();
    EXPECT_EQ(one.out.str(), "");
    // Three point pairs on one straight line are refused.
    Job line({"helmert2d", "--fit",
              folder.File("line.csv", "A,0,0,5,5\nB,100,100,105,105\nC,200,200,205,205\n")});
    EXPECT_EQ(line.status, cli::kFault);
    EXPECT_NE(line.err.str().find("一条直线"), std::string::npos) << line.err.str();
    // A non-numeric field is reported with its line number.
    Job bad({"helmert2d", "--fit", folder.File("bad.csv", "A,1,2,3,4\nB,5,x,7,8\n")});
    EXPECT_EQ(bad.status, cli::kFault);
    EXPECT_NE(bad.err.str().find("第 2 行"), std::string::npos) << bad.err.str();
    // A parameters file that lacks one key is refused, and the message names that key.
    Job missing({"helmert2d", "--params", folder.File("p.txt", "dx=1\ndy=2\nscale_ppm=0\n"),
                 "--apply", "-"},
                "Q,1,1\n");
    EXPECT_EQ(missing.status, cli::kFault);
    EXPECT_NE(missing.err.str().find("缺少“rotation_sec”"), std::string::npos);

    // The usage errors are: no mode, --params without --apply, --fit together with --params,
    // --params-out without --fit, and a stray positional argument.
    for (const auto &args : std::vector<std::vector<std::string>>{
             {"helmert2d"},
             {"helmert2d", "--params", "p.txt"},
             {"helmert2d", "--fit", "a", "--params", "b", "--apply", "c"},
             {"helmert2d", "--params", "p.txt", "--apply", "-", "--params-out", "q.txt"},
             {"helmert2d", "--fit", "a", "extra"}}) {
        Job r(args);
        // The argument count is streamed only to tell the failing case apart.
        EXPECT_EQ(r.status, cli::kUsage) << args.size();
        EXPECT_NE(r.err.str().find("用法：vantrel-cli helmert2d"), std::string::npos);
    }
}

// Points carried with cct -d 6 +proj=helmert +x=-12.345 +y=56.789 +z=-23.456 +rx=1.2345
// +ry=-0.8765 +rz=2.3456 +s=3.4567 +convention=coordinate_frame (PROJ 9.1.1).
const char *const kCctCommon =
    "name,X1,Y1,Z1,X2,Y2,Z2\n"
    "G1,-2850000.123,4650000.456,3290000.789,-2849955.460034,4650125.419175,3289972.985890\n"
    "G2,-2862345.5,4641234.25,3301234.125,-2862300.931661,4641359.390495,3301206.465647\n"
    "G3,-2843210.75,4662109.5,3279876.5,-2843165.968886,4662234.367231,3279848.560570\n"
    "G4,-2855555.5,4655555.5,3285555.5,-2855510.811956,4655680.518947,3285527.671884\n";

TEST(Helmert3dJob, FitRecoversCctParametersAndApplies) {
    Folder folder;
    const std::string params = folder.Path("p7.txt");
    // The fit runs on four point pairs that cct carried with known seven parameters.
    Job r({"helmert3d", "--fit", folder.File("c.csv", kCctCommon), "--params-out", params});
    ASSERT_EQ(r.status, cli::kOk) << r.err.str();
    // The residuals vanish to four places, since the same seven parameters carried every point.
    EXPECT_EQ(r.out.str(), "name,vx,vy,vz\n"
                           "G1,0.0000,0.0000,0.0000\n"
                           "G2,0.0000,0.0000,0.0000\n"
                           "G3,0.0000,0.0000,0.0000\n"
                           "G4,0.0000,0.0000,0.0000\n");
    const std::string text = Folder::Read(params);
    // The keys are checked by prefix to a few places, so the last digits of the fit need not match
    // the cct parameters.
    for (const char *key : {"tx=-12.34", "ty=56.78", "tz=-23.45", "rx=1.234", "ry=-0.876",
                            "rz=2.345", "scale_ppm=3.456", "rms="})
        EXPECT_NE(text.find(key), std::string::npos) << key << "\n" << text;

    // The same cct command on a point away from the common ones:
    // -2849000 4651000 3291000 -> -2848955.317964 4651124.961238 3290972.190112
    Job a({"helmert3d", "--params", params, "--apply", "-", "--decimals", "4"},
          "F -2849000 4651000 3291000\n");
    ASSERT_EQ(a.status, cli::kOk) << a.err.str();
    EXPECT_EQ(a.out.str(), "name,X,Y,Z\nF,-2848955.3180,4651124.9612,3290972.1901\n");

    // Two points are too few for the 3D fit, which needs at least three.
    Job few({"helmert3d", "--fit", folder.File("few.csv", "A,1,2,3,4,5,6\nB,7,8,9,1,2,3\n")});
    EXPECT_EQ(few.status, cli::kFault);
    EXPECT_NE(few.err.str().find("不足 3 个"), std::string::npos);
}

} // namespace
