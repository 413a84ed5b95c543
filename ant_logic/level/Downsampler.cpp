/*
 * Shrinks a row-major picture by a whole factor, picking one source pixel per block instead of
 * averaging. Downsample refuses bad pixel data first, then a block size below 1, then a picture
 * the block size does not divide; each refusal goes through Fail, which leaves Ok false and the
 * pixel list empty. The remaining input is copied or picked block by block, in row order.
 */
#include "ant_logic/level/Downsampler.h"

#include "ant_logic/game/CompositeFormat.h"
#include "ant_logic/level/PictureBuffer.h"

#include <cstdint>

using AntLogic::Format;

namespace Downsampler {

namespace {

DownsampleResult Fail(const std::string& reason)
{
    DownsampleResult result;
    result.Error = "[Ant Downsample] " + reason;
    return result;
}

} // namespace

DownsampleResult Downsample(std::optional<std::span<const Color32>> pixels, int width, int height, int blockSize)
{
    if (const auto problem = PictureBuffer::Problem(pixels, width, height)) {
        return Fail(*problem);
    }
    if (blockSize <= 0) {
        return Fail(Format("blockSize 非法={0},必须 ≥1", blockSize));
    }

    DownsampleResult result;
    // The copy keeps alpha as it is, so half-transparent pixels survive at block size 1, while
    // larger sizes pass them over.
    if (blockSize == 1) {
        result.Ok = true;
        result.Pixels.assign(pixels->begin(), pixels->end());
        result.Width = width;
        result.Height = height;
        return result;
    }
    if (width % blockSize != 0 || height % blockSize != 0) {
        return Fail(Format("图尺寸 {0}×{1} 不能被 blockSize={2} 整除", width, height, blockSize) +
                    Format("(width 余 {0},height 余 {1})。", width % blockSize, height % blockSize) +
                    Format("请改 blockSize 或让美术把图改成 {0} 的整数倍", blockSize));
    }

    const int outWidth = width / blockSize;
    const int outHeight = height / blockSize;
    result.Pixels.reserve(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight));
    for (int R = 0; R < outHeight; ++R) {
        for (int C = 0; C < outWidth; ++C) {
            Color32 chosen{0, 0, 0, 0};
            bool found = false;
            // With blockSize 4, R = 1 and C = 2, r runs from 7 down to 4 and c from 8 up to 11.
            // The break leaves just the inner loop; the test of found ends the outer one.
            for (int r = R * blockSize + blockSize - 1; r >= R * blockSize && !found; --r) {
                for (int c = C * blockSize; c < C * blockSize + blockSize; ++c) {
                    const Color32& p = (*pixels)[static_cast<std::size_t>(r) * static_cast<std::size_t>(width) +
                                                 static_cast<std::size_t>(c)];
                    if (p.a == 255) {
                        chosen = Color32{p.r, p.g, p.b, 255};
                        found = true;
                        break;
                    }
                }
            }
            result.Pixels.push_back(chosen);
        }
    }
    result.Ok = true;
    result.Width = outWidth;
    result.Height = outHeight;
    return result;
}

} // namespace Downsampler
