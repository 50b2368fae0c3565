// SPDX-License-Identifier: GPL-3.0-or-later
// Descriptors held back for the moment the process runs out of them. A save that fails with
// "too many open files" must still be able to say so, and showing a message takes descriptors
// of its own: release the reserve before the report, restore it afterwards.
#pragma once

#include <vector>

namespace tessarin {

class DescriptorReserve {
public:
    // Opens `count` descriptors on /dev/null; call it at start-up, while descriptors are plenty.
    explicit DescriptorReserve(int count = 2);
    DescriptorReserve(const DescriptorReserve&) = delete;
    DescriptorReserve& operator=(const DescriptorReserve&) = delete;
    ~DescriptorReserve();

    // How many descriptors the reserve holds now.
    int held() const { return static_cast<int>(descriptors_.size()); }

    // Closes every held descriptor, so that the next ones opened can take their place.
    void release();
    // Opens descriptors again until the reserve is full; false while some cannot be had (those
    // that were freed are still in use), in which case a later restore() tries again.
    bool restore();

private:
    int count_;
    std::vector<int> descriptors_;
};

} // namespace tessarin
