#pragma once

class SampleStore;

/** Builds the high-quality caches of the voices that ask for them, on a thread of its own. */
class SampleQualityWorker
{
public:
    explicit SampleQualityWorker (SampleStore& sampleStore) : store (sampleStore) {}

private:
    SampleStore& store;
};
