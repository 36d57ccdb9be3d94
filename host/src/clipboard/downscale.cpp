// Separable triangle-filter resampling, one output row at a time so memory stays at one row of
// floats however large the source.
#include "clipboard/downscale.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ferrowyn {
namespace {

struct Tap {
    std::uint32_t first;
    std::vector<float> weights;
};

// For each output position, the source positions it reads and their normalised weights. When
// shrinking, the filter widens by the shrink factor so every source pixel contributes.
std::vector<Tap> taps_for(std::uint32_t in, std::uint32_t out) {
    const double ratio = static_cast<double>(in) / out;
    const double spread = std::max(1.0, ratio);
    std::vector<Tap> taps(out);
    for (std::uint32_t o = 0; o < out; ++o) {
        const double center = (o + 0.5) * ratio;
        const auto lo = static_cast<std::int64_t>(std::floor(center - spread));
        const auto hi = static_cast<std::int64_t>(std::ceil(center + spread));
        const auto first = static_cast<std::uint32_t>(std::max<std::int64_t>(0, lo));
        const auto last = static_cast<std::uint32_t>(std::min<std::int64_t>(in - 1, hi));
        Tap tap{first, {}};
        double sum = 0;
        for (std::uint32_t i = first; i <= last; ++i) {
            const double w = std::max(0.0, 1.0 - std::abs((i + 0.5 - center) / spread));
            tap.weights.push_back(static_cast<float>(w));
            sum += w;
        }
        if (sum <= 0) {
            tap.weights.assign(1, 1.0f);
            tap.first = static_cast<std::uint32_t>(
                std::clamp<std::int64_t>(static_cast<std::int64_t>(center), 0, in - 1));
        } else {
            for (float& w : tap.weights) w = static_cast<float>(w / sum);
        }
        taps[o] = std::move(tap);
    }
    return taps;
}

std::uint8_t to_byte(float value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

Size fit_within(Size size, std::uint32_t box) {
    if (size.width <= box && size.height <= box) return size;
    const double r =
        std::min(static_cast<double>(box) / size.width, static_cast<double>(box) / size.height);
    const auto side = [r](std::uint32_t n) {
        const auto scaled = static_cast<std::uint32_t>(std::round(n * r));
        return std::max<std::uint32_t>(1, scaled);
    };
    return {side(size.width), side(size.height)};
}

Bitmap resample_linear(const Bitmap& image, Size target) {
    const std::vector<Tap> columns = taps_for(image.width, target.width);
    const std::vector<Tap> rows = taps_for(image.height, target.height);
    Bitmap out{target.width, target.height, {}};
    out.pixels.resize(std::size_t{target.width} * target.height * 4);
    std::vector<float> row(std::size_t{image.width} * 4);
    const std::size_t in_stride = std::size_t{image.width} * 4;
    for (std::uint32_t y = 0; y < target.height; ++y) {
        std::fill(row.begin(), row.end(), 0.0f);
        const Tap& tap = rows[y];
        for (std::size_t k = 0; k < tap.weights.size(); ++k) {
            const std::uint8_t* src = image.pixels.data() + (tap.first + k) * in_stride;
            const float w = tap.weights[k];
            for (std::size_t i = 0; i < in_stride; ++i) row[i] += w * static_cast<float>(src[i]);
        }
        std::uint8_t* dst = out.pixels.data() + std::size_t{y} * target.width * 4;
        for (std::uint32_t x = 0; x < target.width; ++x) {
            const Tap& col = columns[x];
            float acc[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < col.weights.size(); ++k) {
                const float* px = row.data() + (col.first + k) * 4;
                for (int c = 0; c < 4; ++c) acc[c] += col.weights[k] * px[c];
            }
            for (int c = 0; c < 4; ++c) dst[x * 4 + c] = to_byte(acc[c]);
        }
    }
    return out;
}

}  // namespace ferrowyn
