#pragma once
// Writing a record to bytes and reading bytes back through a scratch file.

#include "geometry/ArchiveFile.hpp"
#include "library/core/QelFileIO.hpp"
#include "library/geometry/QelArchive.hpp"

#include <gtest/gtest.h>

#include <string>

namespace skyfiles {

using testfiles::Bytes;

template <class T>
Bytes Saved(const T& record, const std::string& suffix = ".rec")
{
    auto path = testfiles::ScratchPath(suffix + ".out");
    CQelFileIO file;
    EXPECT_TRUE(file.Create(path.c_str()));
    EXPECT_TRUE(record.SaveData(file));
    file.Close();
    return testfiles::ReadAll(path);
}

// Reads bytes with the given budget; the budget left is returned through it.
template <class T, class Read>
bool LoadWith(const Bytes& bytes, int& budget, T& record, Read read, const std::string& suffix = ".rec")
{
    auto path = testfiles::ScratchPath(suffix + ".in");
    testfiles::WriteAll(path, bytes);
    CQelFileIO file;
    EXPECT_TRUE(file.Open(path.c_str()));
    const bool ok = read(file, budget, record);
    file.Close();
    return ok;
}

template <class T>
bool Loaded(const Bytes& bytes, int& budget, T& record)
{
    return LoadWith(bytes, budget, record, [](CQelFileIO& f, int& b, T& r) { return r.LoadData(f, &b); });
}

// An archive round trip at the given version through serialize(T&, ar).
template <class T, class Serialize>
bool ArchiveRoundTripWith(T& stored, T& back, int version, Serialize serialize)
{
    auto path = testfiles::ScratchPath(".ar");
    {
        CQelArchive2 ar(path.c_str());
        EXPECT_EQ(ar.Save(version), 0);
        EXPECT_TRUE(serialize(stored, ar));
    }
    CQelArchive2 ar(path.c_str());
    EXPECT_EQ(ar.Open(), 0);
    return serialize(back, ar);
}

template <class T>
bool ArchiveRoundTrip(T& stored, T& back, int version)
{
    return ArchiveRoundTripWith(stored, back, version, [](T& v, CQelArchive2& ar) { return v.Serialize(ar); });
}

} // namespace skyfiles
