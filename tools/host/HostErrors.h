#pragma once

#include <stdexcept>

// A command line the host cannot act on; reported together with the usage text.
struct UsageError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Anything that went wrong while loading or driving the plug-in.
struct HostError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};
