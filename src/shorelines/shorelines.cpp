// SPDX-License-Identifier: GPL-3.0-or-later
#include "shorelines/shorelines.h"

#include <cstdint>
#include <dlfcn.h>
#include <netcdf.h>
#include <stdexcept>
#include <vector>

namespace tessarin {

namespace {

// The few functions of the netCDF library the reader calls, bound once.
struct Netcdf {
    decltype(&nc_open) open = nullptr;
    decltype(&nc_close) close = nullptr;
    decltype(&nc_inq_varid) varId = nullptr;
    decltype(&nc_inq_varndims) dimensionCount = nullptr;
    decltype(&nc_inq_vardimid) varDimensions = nullptr;
    decltype(&nc_inq_dimlen) dimensionLength = nullptr;
    decltype(&nc_get_var_int) getInts = nullptr;
    decltype(&nc_get_var_short) getShorts = nullptr;
    decltype(&nc_strerror) errorText = nullptr;
    std::string problem;
};

template <typename Function> bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

Netcdf LoadNetcdf() {
    Netcdf netcdf;
    void* library = dlopen(TESSARIN_NETCDF_SONAME, RTLD_NOW | RTLD_LOCAL);
    const bool found = library != nullptr && Find(library, "nc_open", netcdf.open) &&
                       Find(library, "nc_close", netcdf.close) &&
                       Find(library, "nc_inq_varid", netcdf.varId) &&
                       Find(library, "nc_inq_varndims", netcdf.dimensionCount) &&
                       Find(library, "nc_inq_vardimid", netcdf.varDimensions) &&
                       Find(library, "nc_inq_dimlen", netcdf.dimensionLength) &&
                       Find(library, "nc_get_var_int", netcdf.getInts) &&
                       Find(library, "nc_get_var_short", netcdf.getShorts) &&
                       Find(library, "nc_strerror", netcdf.errorText);
    if (!found) {
        const char* error = dlerror();
        netcdf.problem = std::string("the netCDF library cannot be loaded: ") +
                         (error != nullptr ? error : "unknown error");
    }
    // Kept loaded: a later read uses it again.
    return netcdf;
}

const Netcdf& NetcdfLibrary() {
    static const Netcdf library = LoadNetcdf();
    return library;
}

class OpenFile {
public:
    OpenFile(const Netcdf& netcdf, const std::filesystem::path& path)
        : netcdf_(netcdf), name_(path.string()) {
        check(netcdf_.open(name_.c_str(), NC_NOWRITE, &id_));
        open_ = true;
    }
    ~OpenFile() {
        if (open_)
            netcdf_.close(id_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    bool has(const char* name) const {
        int variable = 0;
        return netcdf_.varId(id_, name, &variable) == NC_NOERR;
    }

    // A one-dimensional variable, whole.
    template <typename Value> std::vector<Value> read(const char* name) {
        int variable = 0;
        check(netcdf_.varId(id_, name, &variable), name);
        int dimensions = 0;
        check(netcdf_.dimensionCount(id_, variable, &dimensions), name);
        if (dimensions != 1)
            throw std::runtime_error(name_ + ": " + name + " is not a list of values");
        int dimension = 0;
        check(netcdf_.varDimensions(id_, variable, &dimension), name);
        std::size_t length = 0;
        check(netcdf_.dimensionLength(id_, dimension, &length), name);
        std::vector<Value> values(length);
        if constexpr (sizeof(Value) == sizeof(int))
            check(netcdf_.getInts(id_, variable, values.data()), name);
        else
            check(netcdf_.getShorts(id_, variable, values.data()), name);
        return values;
    }

private:
    void check(int status, const char* variable = nullptr) const {
        if (status != NC_NOERR)
            throw std::runtime_error(name_ + ": " + (variable ? std::string(variable) + ": " : "") +
                                     netcdf_.errorText(status));
    }

    const Netcdf& netcdf_;
    std::string name_;
    int id_ = 0;
    bool open_ = false;
};

[[noreturn]] void Damaged(const std::filesystem::path& file, const std::string& what) {
    throw std::runtime_error(file.string() + ": " + what);
}

} // namespace

GeoLines ReadBinnedLines(const std::filesystem::path& file, int level) {
    const Netcdf& netcdf = NetcdfLibrary();
    if (!netcdf.problem.empty())
        throw std::runtime_error(netcdf.problem);
    OpenFile data(netcdf, file);
    const std::vector<int> binMinutes = data.read<int>("Bin_size_in_minutes");
    const std::vector<int> binsAround = data.read<int>("N_bins_in_360_longitude_range");
    const std::vector<int> firstSegment = data.read<int>("Id_of_first_segment_in_a_bin");
    const std::vector<short> segmentsInBin = data.read<short>("N_segments_in_a_bin");
    // Each segment's point count and level: packed into one number in the shore files
    // (count << 9 | level << 6 | exit << 3 | entry), two variables in the border and river files.
    std::vector<std::size_t> counts;
    std::vector<int> levels;
    if (data.has("Embedded_npts_levels_exit_entry_for_a_segment")) {
        for (const int packed : data.read<int>("Embedded_npts_levels_exit_entry_for_a_segment")) {
            const auto info = static_cast<std::uint32_t>(packed);
            counts.push_back(info >> 9);
            levels.push_back(static_cast<int>((info >> 6) & 7));
        }
    } else {
        for (const short count : data.read<short>("N_points_for_a_segment"))
            counts.push_back(static_cast<std::uint16_t>(count));
        for (const short each : data.read<short>("Hierarchial_level_of_a_segment"))
            levels.push_back(each);
    }
    const std::vector<int> firstPoint = data.read<int>("Id_of_first_point_in_a_segment");
    const std::vector<short> dx = data.read<short>("Relative_longitude_from_SW_corner_of_bin");
    const std::vector<short> dy = data.read<short>("Relative_latitude_from_SW_corner_of_bin");
    if (binMinutes.size() != 1 || binsAround.size() != 1 || binMinutes[0] <= 0 ||
        binsAround[0] <= 0 || segmentsInBin.size() != firstSegment.size() ||
        firstPoint.size() != counts.size() || levels.size() != counts.size() ||
        dx.size() != dy.size())
        Damaged(file, "the bins do not agree with each other");
    const double binDegrees = binMinutes[0] / 60.0;
    const std::size_t around = static_cast<std::size_t>(binsAround[0]);
    GeoLines lines;
    for (std::size_t bin = 0; bin < firstSegment.size(); ++bin) {
        // Bins run west to east from 0°, rows from the north down.
        const double west = static_cast<double>(bin % around) * binDegrees;
        const double south = 90 - static_cast<double>(bin / around + 1) * binDegrees;
        for (int index = 0; index < segmentsInBin[bin]; ++index) {
            const std::size_t segment =
                static_cast<std::size_t>(firstSegment[bin]) + static_cast<std::size_t>(index);
            if (firstSegment[bin] < 0 || segment >= counts.size())
                Damaged(file, "a bin names a segment past the last");
            const std::size_t count = counts[segment];
            if (levels[segment] != level)
                continue;
            const std::size_t first = static_cast<std::size_t>(firstPoint[segment]);
            if (firstPoint[segment] < 0 || first + count > dx.size())
                Damaged(file, "a segment runs past the last point");
            std::vector<GeoPoint> line;
            line.reserve(count);
            for (std::size_t point = first; point < first + count; ++point) {
                const double east = static_cast<std::uint16_t>(dx[point]) / 65535.0 * binDegrees;
                const double north = static_cast<std::uint16_t>(dy[point]) / 65535.0 * binDegrees;
                double longitude = west + east;
                if (longitude > 180)
                    longitude -= 360;
                line.push_back({south + north, longitude});
            }
            if (line.size() > 1)
                lines.push_back(std::move(line));
        }
    }
    return lines;
}

Shorelines ReadShorelines(const std::filesystem::path& folder) {
    Shorelines read;
    try {
        read.coasts = ReadBinnedLines(folder / "binned_GSHHS_l.nc", 1);
    } catch (const std::exception& error) {
        read.problem = error.what();
        return read;
    }
    try {
        read.borders = ReadBinnedLines(folder / "binned_border_l.nc", 1);
    } catch (const std::exception&) {
        // The coasts alone still show where the stations are.
    }
    return read;
}

} // namespace tessarin
