// F_DOCREGL: the due dates and deposits of a document's payment schedule.
// A line belongs to an existing header (unless its domain is -1), gives its
// amount in one way only, keeps the fields that tie it to its document, and
// a due date with payments allocated to it can be neither changed nor
// deleted. The walks of one kind of a document's schedule and of the
// allocations of a due date or a payment are beside it.
#pragma once

#include "cial/f_docregl.h"
#include "cialrules/f_reglechappl.h"
#include "vodex/intf/objiterator.h"

class CFDOCREGLAPPL : public CIAL::CFDOCREGL {
public:
    using CFDOCREGL::CFDOCREGL;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetDO_Domaine(short value) override;
    void SetDO_Type(short value) override;
    void SetDR_TypeRegl(short value) override;
    void SetDR_Date(PACKEDDATE value) override;
    void SetDR_Equil(short value) override;
    void SetDR_Regle(short value) override;
    void SetN_Reglement(short value) override;
    virtual void CheckReferences();
};

// The schedule lines of one kind of a document header, in index order.
class CFDOCREGL_ITERATOR : public VodexObjet::CITERATOR<CFDOCREGLAPPL> {
public:
    // header: a document header (not owned), whose database is walked.
    CFDOCREGL_ITERATOR(const VodexObjet::CVXRECORD& header, short kind);
    ~CFDOCREGL_ITERATOR() override;
    CFDOCREGL_ITERATOR(const CFDOCREGL_ITERATOR&) = delete;
    CFDOCREGL_ITERATOR& operator=(const CFDOCREGL_ITERATOR&) = delete;

    void First() override;
    void Next() override;
    int GetFI() const override { return m_fi; }
    CFDOCREGLAPPL& GetCurrent() override { return *m_current; }
    const CFDOCREGLAPPL& GetCurrent() const override { return *m_current; }

private:
    bool AtEnd() const;

    const VodexObjet::CVXRECORD& m_header;
    CFDOCREGLAPPL* m_current = nullptr;
    int m_fi = 1;
    VodexObjet::CVXINDEX& m_index;
    short m_kind;
};

// The allocations of a due date (its number not 0), else of a payment.
class CFREGLECH_ITERATOR : public VodexObjet::CITERATOR<CFREGLECHAPPL> {
public:
    CFREGLECH_ITERATOR(VodexObjet::CVXDATABASE& database, long drNo, long rgNo);
    ~CFREGLECH_ITERATOR() override;
    CFREGLECH_ITERATOR(const CFREGLECH_ITERATOR&) = delete;
    CFREGLECH_ITERATOR& operator=(const CFREGLECH_ITERATOR&) = delete;

    void First() override;
    void Next() override;
    int GetFI() const override { return m_fi; }
    CFREGLECHAPPL& GetCurrent() override { return *m_current; }
    const CFREGLECHAPPL& GetCurrent() const override { return *m_current; }

private:
    bool AtEnd() const;
    VodexObjet::CVXINDEX& Index() const { return m_drNo != 0 ? m_byDue : m_byPayment; }

    long m_drNo;
    long m_rgNo;
    CFREGLECHAPPL* m_current = nullptr;
    int m_fi = 1;
    VodexObjet::CVXINDEX& m_byDue;
    VodexObjet::CVXINDEX& m_byPayment;
    VodexObjet::CVXDATABASE& m_db;
};
