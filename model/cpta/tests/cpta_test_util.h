// The accounting record-layer tests' helpers: set 5000 in the application
// resource module, an engine started for a test, bases created from it in
// cpta_work/, and the code and field of a raised failure.
#pragma once

#include <cstdint>
#include <string>

#include "cpta/database.h"
#include "cpta/factory.h"
#include "recordtest.h"

namespace cptatest {

constexpr short SET = 5000;
constexpr uint32_t TYPE = 0x43505441;    // "CPTA"
constexpr uint32_t CREATOR = 0x51554F52; // "QUOR"
constexpr uint32_t BASESIZE = 400 * 1024;
// The set's own description version, which its bases carry.
constexpr uint32_t DESCVERSION = 0xC0001;

using RAISED = vxmodeltest::RAISED;
#define CPTA_RAISED(stmt) vxmodeltest::RaisedBy([&] { stmt; })

using vxmodeltest::PathOf;

inline HINSTANCE Resources()
{
    return vxmodeltest::ResourceModule();
}

// Bases are made in the working folder; the ones kept for the base checker
// (run after the tests) in its checked/ folder.
inline std::string WorkPath(const std::string& name)
{
    std::string path = vxmodeltest::WorkPath("cpta_work", name);
    CreateDirectoryA("cpta_work\\checked", nullptr);
    return path;
}

class CENGINE : public vxmodeltest::EngineTest {
protected:
    CENGINE() : EngineTest("Tests cptarec") {}
};

// A new accounting base, opened by a CCPTADATABASE on the set's factory.
class CBASE : public CENGINE {
protected:
    CPTA::CCPTAFACTORY factory;
    CPTA::CCPTADATABASE db{&factory};
    std::string path;

    virtual std::string Name() const { return "base.qcx"; }
    void SetUp() override
    {
        CENGINE::SetUp();
        ASSERT_NE(Resources(), nullptr);
        path = WorkPath(Name());
        DeleteFileA(path.c_str());
        tagPATHREF p = PathOf(path);
        db.Create(Resources(), SET, &p, 0, TYPE, CREATOR, BASESIZE);
        db.Open(Resources(), SET, &p, 1, nullptr);
    }
    void TearDown() override
    {
        db.Close();
        CENGINE::TearDown();
    }
};

} // namespace cptatest
