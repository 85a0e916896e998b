// The commercial record-layer tests' helpers: set 2000 in the application
// resource module, an engine started for a test, the failure a call raised,
// and fresh bases of the set in cial_work/ (which the base checker reads
// after the run).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "recordtest.h"

namespace cialtest {

constexpr short SET = 2000;
constexpr long VERSION = 0x60000;
constexpr uint32_t BASETYPE = 0x4349414C; // "CIAL"
constexpr uint32_t CREATOR = 0x51554F52;  // "QUOR"
constexpr uint32_t BASESIZE = 1024 * 1024;

using vxmodeltest::PathOf;

inline HINSTANCE Module()
{
    return vxmodeltest::ResourceModule();
}

inline std::string WorkPath(const std::string& name)
{
    return vxmodeltest::WorkPath("cial_work", name);
}

// The failure a call raised: its code and field identifier, {0, 0} for none.
using FAULT = vxmodeltest::RAISED;
inline FAULT FaultOf(const std::function<void()>& call)
{
    return vxmodeltest::RaisedBy(call);
}

// Creates a base of set 2000 (replacing an old file); 0 or the code.
inline short CreateBase(const std::string& path)
{
    DeleteFileA(path.c_str());
    tagPATHREF p = PathOf(path);
    return VX_Create(Module(), &p, 0, BASETYPE, CREATOR, BASESIZE, SET);
}

class CENGINE : public vxmodeltest::EngineTest {
protected:
    CENGINE() : EngineTest("Tests enregistrements commerciaux") {}
};

} // namespace cialtest
