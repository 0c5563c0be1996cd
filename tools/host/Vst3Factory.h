#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

// Prints the class factory of a VST3 bundle's library the way a host that scans the library itself
// sees it: the factory's vendor, address, e-mail and flags, then each class with its ID, category,
// name, cardinality, flags, sub-categories, vendor, version and SDK version, one "key: value" a line.
// Throws HostError when the library cannot be loaded or has no factory.
void printVst3Factory (const juce::File& bundle, std::ostream& out);
