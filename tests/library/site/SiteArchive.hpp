#pragma once
// Stores and reads site-model records through a scratch archive file.

#include "geometry/ArchiveFile.hpp"
#include "library/geometry/QelArchive.hpp"

#include <gtest/gtest.h>

namespace sitetest {

using testfiles::Bytes;

class SiteArchive : public ::testing::Test {
protected:
    std::filesystem::path path = testfiles::ScratchPath(".site.arc");

    // The record bytes that serialize(ar) writes at the version.
    template <class Fn>
    Bytes StoreWith(int version, Fn serialize)
    {
        std::filesystem::remove(path);
        {
            CQelArchive2 ar(path.c_str());
            EXPECT_EQ(ar.Save(version), 0);
            EXPECT_TRUE(serialize(ar));
            EXPECT_EQ(ar.GetError(), 0);
        }
        Bytes all = testfiles::ReadAll(path);
        std::filesystem::remove(path);
        return Bytes(all.begin() + 4, all.end());
    }

    template <class T>
    Bytes Store(int version, T value)
    {
        return StoreWith(version, [&value](CQelArchive2& ar) { return value.Serialize(ar); });
    }

    // Reads the record with serialize(ar); answers its result and the
    // archive's error code.
    template <class Fn>
    bool LoadWith(int version, const Bytes& record, Fn serialize, int* error = nullptr)
    {
        Bytes all;
        testfiles::PutValue<int>(all, version);
        all.insert(all.end(), record.begin(), record.end());
        testfiles::WriteAll(path, all);
        CQelArchive2 ar(path.c_str());
        EXPECT_EQ(ar.Open(), 0);
        const bool ok = serialize(ar);
        if (error) *error = ar.GetError();
        return ok;
    }

    template <class T>
    bool Load(int version, const Bytes& record, T& target, int* error = nullptr)
    {
        return LoadWith(version, record, [&target](CQelArchive2& ar) { return target.Serialize(ar); }, error);
    }
};

} // namespace sitetest
