// Iterators of the object API: a first/next (and last/previous) loop over an
// index with a record object, each step from the iterator's own record
// marker, so other reads of the file do not move it.
//   it.First(); while (!it.GetFI()) { use(it.GetCurrent()); it.Next(); }
#pragma once

#include "vodex/intf/objdatabase.h"
#include "vodex/intf/objfile.h"
#include "vodex/intf/objindex.h"
#include "vodex/intf/objrecord.h"

namespace VodexObjet {

template <class T> class CITERATOR {
public:
    virtual ~CITERATOR() {}
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual int GetFI() const = 0;
    virtual T& GetCurrent() = 0;
    virtual const T& GetCurrent() const = 0;
};

template <class T> class CBIDIRECTITERATOR : public CITERATOR<T> {
public:
    virtual void Last() = 0;
    virtual void Previous() = 0;
};

// The steps shared by the index iterators; R is where the record lives.
template <class T, class BASE> class CVXINDEXITERATORSTEPS : public BASE {
public:
    void First() override
    {
        Record().First(*m_index);
        m_fi = m_index->GetFI();
    }
    void Next() override
    {
        Record().Next(*m_index);
        m_fi = m_index->GetFI();
    }
    int GetFI() const override { return m_fi; }
    T& GetCurrent() override { return Record(); }
    const T& GetCurrent() const override { return const_cast<CVXINDEXITERATORSTEPS*>(this)->Record(); }

protected:
    explicit CVXINDEXITERATORSTEPS(CVXINDEX& index) : m_index(&index) {}
    virtual T& Record() = 0;
    void Back(bool last)
    {
        if (last)
            Record().Last(*m_index);
        else
            Record().Previous(*m_index);
        m_fi = m_index->GetFI();
    }

    CVXINDEX* m_index;
    int m_fi = 0;
};

// Forward iterator over a record of the program's class for the index's
// file, made by CVXINDEX::CreateForwardIterator.
template <class T> class CVXINDEXDYNITERATOR : public CVXINDEXITERATORSTEPS<T, CITERATOR<T>> {
public:
    explicit CVXINDEXDYNITERATOR(CVXINDEX& index)
        : CVXINDEXITERATORSTEPS<T, CITERATOR<T>>(index),
          m_record(index.GetDatabase().CreateRecord(index.GetFileNum()))
    {
    }
    ~CVXINDEXDYNITERATOR() override { delete m_record; }
    CVXINDEXDYNITERATOR(const CVXINDEXDYNITERATOR&) = delete;
    CVXINDEXDYNITERATOR& operator=(const CVXINDEXDYNITERATOR&) = delete;

protected:
    T& Record() override { return *m_record; }

private:
    T* m_record;
};

// The list steps: both directions, the file's record count and the rank of
// the current record in the index.
template <class T> class CVXLISTSTEPS : public CVXINDEXITERATORSTEPS<T, CBIDIRECTITERATOR<T>> {
public:
    void Last() override { this->Back(true); }
    void Previous() override { this->Back(false); }
    // The records of the file (the index's file, which is the record's).
    virtual unsigned long GetNbElem() { return this->m_index->GetFile().GetNbElem(); }
    virtual unsigned long GetAbsolutePosition()
    {
        return this->m_index->GetAbsolutePosition(this->Record().GetPos());
    }

protected:
    using CVXINDEXITERATORSTEPS<T, CBIDIRECTITERATOR<T>>::CVXINDEXITERATORSTEPS;
};

template <class T> class CVXLISTINDEXDYNITERATOR : public CVXLISTSTEPS<T> {
public:
    explicit CVXLISTINDEXDYNITERATOR(CVXINDEX& index)
        : CVXLISTSTEPS<T>(index), m_record(index.GetDatabase().CreateRecord(index.GetFileNum()))
    {
    }
    ~CVXLISTINDEXDYNITERATOR() override { delete m_record; }
    CVXLISTINDEXDYNITERATOR(const CVXLISTINDEXDYNITERATOR&) = delete;
    CVXLISTINDEXDYNITERATOR& operator=(const CVXLISTINDEXDYNITERATOR&) = delete;

protected:
    T& Record() override { return *m_record; }

private:
    T* m_record;
};

// List iterator over a record class of the program, held by value and made
// without a database: it attaches on its first read.
template <class T> class CVXLISTINDEXITERATOR : public CVXLISTSTEPS<T> {
public:
    explicit CVXLISTINDEXITERATOR(CVXINDEX& index) : CVXLISTSTEPS<T>(index) {}

protected:
    T& Record() override { return m_record; }

private:
    T m_record;
};

} // namespace VodexObjet
