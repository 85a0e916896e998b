#include "cialrules/infolibre.h"

#include <memory>

#include "vodex/intf/objfile.h"

namespace {

CINFOLIBREEVALFACTORY::BUILDER g_builders[CINFOLIBREEVALFACTORY::EVAL_KINDS][CINFOLIBREEVALFACTORY::MAKERS];

} // namespace

void CINFOLIBREEVALFACTORY::SetBuilder(KIND kind, MAKER maker, BUILDER builder)
{
    g_builders[kind][maker] = builder;
}

CGXLANGINFOLIBREEVAL* CINFOLIBREEVALFACTORY::Create(KIND kind, const VodexObjet::CVXRECORD& record,
                                                    VodexObjet::CVXRECORDAUX& aux, short field)
{
    const uint32_t creator = aux.GetFile().GetAuxFieldCreator(field);
    MAKER maker;
    if (creator == 0)
        maker = MAKER_GENERIC;
    else if (creator == CREATOR_VAKO)
        // General entries have one evaluator for both.
        maker = kind == EVAL_ECRITUREC ? MAKER_GENERIC : MAKER_APPLICATION;
    else
        return nullptr;
    BUILDER builder = g_builders[kind][maker];
    return builder ? builder(record, aux, field) : nullptr;
}

#define CREATE_EVAL(NAME, KIND)                                                                              \
    CGXLANGINFOLIBREEVAL* CINFOLIBREEVALFACTORY::NAME(const VodexObjet::CVXRECORD& record,                   \
                                                      VodexObjet::CVXRECORDAUX& aux, short field)            \
    {                                                                                                        \
        return Create(KIND, record, aux, field);                                                             \
    }
CREATE_EVAL(CreateCompteGEval, EVAL_COMPTEG)
CREATE_EVAL(CreateCompteAEval, EVAL_COMPTEA)
CREATE_EVAL(CreateCompteTEval, EVAL_COMPTET)
CREATE_EVAL(CreateArticleEval, EVAL_ARTICLE)
CREATE_EVAL(CreateDocEnteteEval, EVAL_DOCENTETE)
CREATE_EVAL(CreateDocLigneEval, EVAL_DOCLIGNE)
CREATE_EVAL(CreateAboEnteteEval, EVAL_ABOENTETE)
CREATE_EVAL(CreateAboLigneEval, EVAL_ABOLIGNE)
CREATE_EVAL(CreateEcritureCEval, EVAL_ECRITUREC)
#undef CREATE_EVAL

void EvalAuxData(EVALCREATE create, const VodexObjet::CVXRECORD& record, VodexObjet::CVXRECORDAUX& aux,
                 short field)
{
    std::unique_ptr<CGXLANGINFOLIBREEVAL> evaluator(
        (CINFOLIBREEVALFACTORY::GetInstance()->*create)(record, aux, field));
    if (evaluator) evaluator->Evaluate();
}
