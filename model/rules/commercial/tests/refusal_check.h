// What a refused write, update or delete must leave: the files it touched
// record for record as they were, and no lock on them or on their records.
// (On a single-user local base the engine takes no lock at all, so the lock
// half only bites on a shared base.)
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "vodex/intf/objdatabase.h"
#include "vodex/intf/objfile.h"
#include "vodex/intf/objindex.h"
#include "vodex/intf/objrecord.h"

namespace rulestest {

// Every record of the index's file, in the index's order, image after image.
inline std::string Contents(VodexObjet::CVXDATABASE& db, short indexNumber)
{
    VodexObjet::CVXINDEX& index = db.GetIndex(indexNumber);
    std::unique_ptr<VodexObjet::CVXRECORD> r(db.CreateRecord(index.GetFileNum()));
    std::string all;
    r->First(index);
    while (!index.GetFI()) {
        all.append(static_cast<const char*>(r->GetImage()), r->GetImageSize());
        r->Next(index);
    }
    return all;
}

// The contents of a few files (each named by one of its indexes), taken
// before a refused call and compared after it.
class FILESNAPSHOT {
public:
    FILESNAPSHOT(VodexObjet::CVXDATABASE& db, std::vector<short> indexes) : m_db(db), m_indexes(indexes)
    {
        for (short i : m_indexes) m_before.push_back(Contents(db, i));
    }
    // Nothing changed and nothing is left locked.
    void ExpectUnchanged(const std::string& what) const
    {
        for (size_t k = 0; k < m_indexes.size(); ++k) {
            VodexObjet::CVXINDEX& index = m_db.GetIndex(m_indexes[k]);
            EXPECT_EQ(Contents(m_db, m_indexes[k]), m_before[k]) << what << ": file " << index.GetFileNum();
            VodexObjet::CVXFILE& file = index.GetFile();
            EXPECT_FALSE(file.IsLockMo()) << what << ": file " << index.GetFileNum();
            EXPECT_FALSE(file.IsLockDl()) << what << ": file " << index.GetFileNum();
            std::unique_ptr<VodexObjet::CVXRECORD> r(m_db.CreateRecord(index.GetFileNum()));
            for (r->First(index); !index.GetFI(); r->Next(index))
                EXPECT_FALSE(file.IsLockRecordMo(r->GetPos())) << what << ": file " << index.GetFileNum();
        }
    }

private:
    VodexObjet::CVXDATABASE& m_db;
    std::vector<short> m_indexes;
    std::vector<std::string> m_before;
};

} // namespace rulestest
