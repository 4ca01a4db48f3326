// jobs: the table of vantrel-cli's jobs, in the order the help lists them.
#include "cli/jobs.h"

#include <vector>

namespace cli {

std::span<const Job> Jobs() {
    static const std::vector<Job> kJobs = {
        {"gauss", "高斯投影正反算（点表），含子午线收敛角和长度比", kGaussUsage, RunGauss},
        {"helmert2d", "平面四参数：由公共点求参数、残差，转换点表", kHelmert2dUsage, RunHelmert2d},
        {"helmert3d", "空间七参数（布尔莎）：由公共点求参数、残差，转换点表", kHelmert3dUsage,
         RunHelmert3d},
        {"align", "线路：交点表生成线路，里程⇄坐标换算，逐桩坐标", kAlignUsage, RunAlign},
        {"level", "水准网平差：高程、中误差与精度评定报告", kLevelUsage, RunLevel},
    };
    return kJobs;
}

} // namespace cli
