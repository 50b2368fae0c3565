// SPDX-License-Identifier: GPL-3.0-or-later
#include "tessarin/descriptor_reserve.h"

#include <fcntl.h>
#include <unistd.h>

namespace tessarin {

DescriptorReserve::DescriptorReserve(int count) : count_(count) {
    descriptors_.reserve(static_cast<std::size_t>(count));
    restore();
}

DescriptorReserve::~DescriptorReserve() {
    release();
}

void DescriptorReserve::release() {
    for (const int fd : descriptors_)
        ::close(fd);
    descriptors_.clear();
}

bool DescriptorReserve::restore() {
    while (held() < count_) {
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        descriptors_.push_back(fd);
    }
    return true;
}

} // namespace tessarin
