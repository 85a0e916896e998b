// The evaluators of calculated free fields: the one factory that builds
// them by record kind and by the creator of the free field, and the
// protocol of every DoEvalAuxData hook around it.
//
//  1. Creator 0 (a generic free field) gets the kind's generic evaluator,
//     creator "VAKO" (a field of this program) the application's; any other
//     creator none. General entries get their generic evaluator for both.
//  2. The evaluator classes belong to the formula language: each registers
//     its builder here (SetBuilder). Until one is registered, its kind and
//     creator get no evaluator, and the hook leaves the field as it is.
//  3. The hook evaluates and deletes the evaluator, also when the
//     evaluation fails, whose failure then leaves the hook unchanged.
#pragma once

#include <cstdint>

#include "gxcore/module.h"
#include "vodex/intf/objrecord.h"

// The evaluator of one free field of one record: Evaluate computes the
// field's formula over the record and stores the value into the field.
class CGXLANGINFOLIBREEVAL {
public:
    virtual ~CGXLANGINFOLIBREEVAL() = default;
    virtual void Evaluate() = 0;
};

class CINFOLIBREEVALFACTORY : public GXCore::CSINGLETON<CINFOLIBREEVALFACTORY> {
public:
    // The creator code of the fields this program defines.
    static const uint32_t CREATOR_VAKO = 0x56414B4F; // "VAKO"

    enum KIND : short {
        EVAL_COMPTEG,
        EVAL_COMPTEA,
        EVAL_COMPTET,
        EVAL_ARTICLE,
        EVAL_DOCENTETE,
        EVAL_DOCLIGNE,
        EVAL_ABOENTETE,
        EVAL_ABOLIGNE,
        EVAL_ECRITUREC,
        EVAL_KINDS
    };
    enum MAKER : short { MAKER_GENERIC, MAKER_APPLICATION, MAKERS };
    // A new evaluator bound to the record, its free fields and the field
    // number, owned by the caller.
    using BUILDER = CGXLANGINFOLIBREEVAL* (*)(const VodexObjet::CVXRECORD& record,
                                              VodexObjet::CVXRECORDAUX& aux, short field);

    static CINFOLIBREEVALFACTORY* GetInstance() { return Instance(); }
    // Process-wide; null takes a builder back.
    static void SetBuilder(KIND kind, MAKER maker, BUILDER builder);

    // Each: the evaluator for that free field of the record, or none.
    CGXLANGINFOLIBREEVAL* CreateCompteGEval(const VodexObjet::CVXRECORD& record,
                                            VodexObjet::CVXRECORDAUX& aux, short field);
    CGXLANGINFOLIBREEVAL* CreateCompteAEval(const VodexObjet::CVXRECORD& record,
                                            VodexObjet::CVXRECORDAUX& aux, short field);
    CGXLANGINFOLIBREEVAL* CreateCompteTEval(const VodexObjet::CVXRECORD& record,
                                            VodexObjet::CVXRECORDAUX& aux, short field);
    CGXLANGINFOLIBREEVAL* CreateArticleEval(const VodexObjet::CVXRECORD& record,
                                            VodexObjet::CVXRECORDAUX& aux, short field);
    CGXLANGINFOLIBREEVAL* CreateDocEnteteEval(const VodexObjet::CVXRECORD& record,
                                              VodexObjet::CVXRECORDAUX& aux, short field);
    CGXLANGINFOLIBREEVAL* CreateDocLigneEval(const VodexObjet::CVXRECORD& record,
                                             VodexObjet::CVXRECORDAUX& aux, short field);
    CGXLANGINFOLIBREEVAL* CreateAboEnteteEval(const VodexObjet::CVXRECORD& record,
                                              VodexObjet::CVXRECORDAUX& aux, short field);
    CGXLANGINFOLIBREEVAL* CreateAboLigneEval(const VodexObjet::CVXRECORD& record,
                                             VodexObjet::CVXRECORDAUX& aux, short field);
    CGXLANGINFOLIBREEVAL* CreateEcritureCEval(const VodexObjet::CVXRECORD& record,
                                              VodexObjet::CVXRECORDAUX& aux, short field);

private:
    CGXLANGINFOLIBREEVAL* Create(KIND kind, const VodexObjet::CVXRECORD& record,
                                 VodexObjet::CVXRECORDAUX& aux, short field);
};

// The DoEvalAuxData of a rule class: create is the factory's operation of
// the record's kind (&CINFOLIBREEVALFACTORY::CreateArticleEval, ...).
using EVALCREATE = CGXLANGINFOLIBREEVAL* (CINFOLIBREEVALFACTORY::*)(const VodexObjet::CVXRECORD&,
                                                                    VodexObjet::CVXRECORDAUX&, short);
void EvalAuxData(EVALCREATE create, const VodexObjet::CVXRECORD& record, VodexObjet::CVXRECORDAUX& aux,
                 short field);
