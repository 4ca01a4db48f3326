// The gauss job: forward and inverse point lists against PROJ, zones and their prefix, ddd.mmss,
// faults per line and usage errors.
#include "cli/cli.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The constructor runs the gauss job over the given input as standard input and keeps the status
// and both output streams.
struct Job {
    std::istringstream in;
    std::ostringstream out, err;
    cli::Context ctx{in, out, err};
    int status;
    Job(std::vector<std::string> args, std::string input) : in(std::move(input)) {
        args.insert(args.begin(), "gauss");
        status = cli::Main(args, ctx);
    }
};

// x, y from: echo "117.0 31.5" | proj -f %.6f +proj=tmerc +lat_0=0 +lon_0=117 +k=1
//   +x_0=500000 +y_0=0 +a=6378137 +rf=298.257222101    -> 500000.000000 3486411.210584
//   (and "120.5 31.5" -> 832602.711753 3491723.249734, convergence 1.83042455,
//   scale 1.00136414 from proj -V)
TEST(GaussJob, ForwardWithATypedMeridian) {
    // P1 lies on the central meridian 117, giving y = 500000, convergence 0 and scale 1; x is
    // PROJ's northing and y its easting, the reverse of PROJ's order.
    Job r({"--forward", "--ellipsoid", "cgcs2000", "--cm", "117", "-"},
          "name,B,L\nP1,31.5,117.0\nP2,31.5,120.5\n");
    ASSERT_EQ(r.status, cli::kOk) << r.err.str();
    // Default places are four for coordinates, nine for convergence and ten for scale.
    EXPECT_EQ(r.out.str(), "name,x,y,convergence,scale\n"
                           "P1,3486411.2106,500000.0000,0.000000000,1.0000000000\n"
                           "P2,3491723.2497,832602.7118,1.830424554,1.0013641383\n");
}

// invproj -f %.10f (same CGCS2000 +lon_0=117) <<< "612345.678 3456789.012"
//   -> 118.1791109946 31.2274285141; invproj -V: convergence 0.61135814, scale 1.00015562.
TEST(GaussJob, InverseTakesTheZoneFromThePrefix) {
    // With no --cm, the zone comes from the Y prefix 39; the 3° zone 39 has central meridian 39 ×
    // 3 = 117. --decimals 5 gives B, L and convergence ten places and scale eleven, that is five
    // and six more than the coordinate places, as with the forward defaults of four, nine and ten.
    Job r({"--inverse", "--ellipsoid", "cgcs2000", "--zone-width", "3", "--decimals", "5", "-"},
          "A 3456789.012 39612345.678\n");
    ASSERT_EQ(r.status, cli::kOk) << r.err.str();
    EXPECT_EQ(r.out.str(), "name,B,L,convergence,scale\n"
                           "A,31.2274285141,118.1791109946,0.6113581370,1.00015561767\n");
}

TEST(GaussJob, DmsBothWaysAndSixDegreeZonesWithPrefix) {
    // 31 deg 30' on the 120 deg boundary of 6 deg zones 20/21: the eastern zone, 21 (123).
    Job f({"--forward", "--ellipsoid", "cgcs2000", "--zone-width", "6", "--zone-prefix", "--dms",
           "-"},
          "B1,31.3000,120.0000\n");
    ASSERT_EQ(f.status, cli::kOk) << f.err.str();
    // Drops the header line to leave the one data row.
    const std::string line = f.out.str().substr(f.out.str().find('\n') + 1);
    EXPECT_TRUE(line.starts_with("B1,")) << line;
    std::istringstream fields(line);
    std::string name, x, y, gamma;
    std::getline(fields, name, ',');
    std::getline(fields, x, ',');
    std::getline(fields, y, ',');
    std::getline(fields, gamma, ',');
    // With --zone-prefix, Y begins with the zone number 21, whose central meridian is 21 × 6 − 3 =
    // 123.
    EXPECT_TRUE(y.starts_with("21")) << y;
    // On a sphere atan(tan(-3 deg) sin(31.5 deg)) = -1 deg 34' 06.7"; the ellipsoid adds about a
    // second.
    EXPECT_TRUE(gamma.starts_with("-1.340")) << gamma;
    // The inverse takes its zone from the prefix in y, so it needs neither --cm nor --zone-prefix.
    Job b({"--inverse", "--ellipsoid", "cgcs2000", "--zone-width", "6", "--dms", "-"},
          "B1," + x + "," + y + "\n");
    ASSERT_EQ(b.status, cli::kOk) << b.err.str();
    // Working in ddd.mmss with eight places, the inverse must reproduce the latitude and longitude
    // exactly, and its convergence and scale text must match the forward row.
    EXPECT_TRUE(b.out.str().ends_with("\nB1,31.30000000,120.00000000," + gamma.substr(0) + "," +
                                      line.substr(line.rfind(',') + 1)))
        << b.out.str();
}

TEST(GaussJob, CustomEllipsoidScaleAndFalseEasting) {
    // echo "114.2 22.6" | proj -f %.6f +proj=tmerc +lat_0=0 +lon_0=114.35 +k=0.99995
    //   +x_0=500000 +y_0=0 +a=6378000 +rf=300   -> 484577.814522 2500160.523172
    // and proj -V: convergence -0.05764441, scale 0.99995294 (printed to 8 decimals).
    Job r({"--forward", "--ellipsoid", "6378000,300", "--cm", "114.35", "--k0", "0.99995",
           "--false-easting", "50000", "-"},
          "C,22.6,114.2\n");
    ASSERT_EQ(r.status, cli::kOk) << r.err.str();
    // The false easting of 50000 moves PROJ's 484577.8145 down by 450000 to 34577.8145; x matches
    // PROJ's northing unchanged.
    EXPECT_EQ(r.out.str(), "name,x,y,convergence,scale\n"
                           "C,2500160.5232,34577.8145,-0.057644413,0.9999529374\n");
}

TEST(GaussJob, FaultsPerLineAndNoOutput) {
    Job r({"--forward", "--ellipsoid", "cgcs2000", "--cm", "117", "--dms", "-"},
          "A,31.3000,117\nB,95,117\nC,31.6500,117\nD,x,117\n");
    // Every bad line is reported, not just the first, and no output is written.
    EXPECT_EQ(r.status, cli::kFault);
    EXPECT_EQ(r.out.str(), "");
    const std::string err = r.err.str();
    EXPECT_NE(err.find("标准输入 第 2 行：纬度超出 ±90°"), std::string::npos) << err;
    EXPECT_NE(err.find("第 3 行：第 2 个数据不是“度.分秒”形式的角度"), std::string::npos) << err;
    EXPECT_NE(err.find("第 4 行"), std::string::npos) << err;
    // A 3° Y with no zone prefix gives the inverse no meridian to work from.
    Job z({"--inverse", "--ellipsoid", "cgcs2000", "--zone-width", "3", "-"}, "A,3456789,612345\n");
    EXPECT_EQ(z.status, cli::kFault);
    EXPECT_NE(z.err.str().find("Y 坐标前没有带号"), std::string::npos) << z.err.str();
}

TEST(GaussJob, UsageErrors) {
    // Each case is a usage error: no direction, both directions, no meridian or zone width, both
    // at once, a zone width of 4, an unknown ellipsoid name, a semi-major axis of 637813,
    // --zone-prefix with --cm, a non-numeric --cm, a k0 of 0, and no input named.
    const std::vector<std::vector<std::string>> cases = {
        {"--ellipsoid", "cgcs2000", "--cm", "117", "-"},
        {"--forward", "--inverse", "--ellipsoid", "cgcs2000", "--cm", "117", "-"},
        {"--forward", "--ellipsoid", "cgcs2000", "-"},
        {"--forward", "--ellipsoid", "cgcs2000", "--cm", "117", "--zone-width", "3", "-"},
        {"--forward", "--ellipsoid", "cgcs2000", "--zone-width", "4", "-"},
        {"--forward", "--ellipsoid", "bessel", "--cm", "117", "-"},
        {"--forward", "--ellipsoid", "637813,298", "--cm", "117", "-"},
        {"--forward", "--ellipsoid", "cgcs2000", "--cm", "117", "--zone-prefix", "-"},
        {"--forward", "--ellipsoid", "cgcs2000", "--cm", "abc", "-"},
        {"--forward", "--ellipsoid", "cgcs2000", "--cm", "117", "--k0", "0", "-"},
        {"--forward", "--ellipsoid", "cgcs2000", "--cm", "117"},
    };
    for (const auto &args : cases) {
        Job r(args, "A,31,117\n");
        EXPECT_EQ(r.status, cli::kUsage) << r.err.str();
        // A usage error prints the job's usage text and writes no output.
        EXPECT_NE(r.err.str().find("用法：vantrel-cli gauss"), std::string::npos);
        EXPECT_EQ(r.out.str(), "");
    }
}

} // namespace
