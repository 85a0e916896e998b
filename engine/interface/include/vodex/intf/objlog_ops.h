// The operations of VodexCore::CLOGIMPL in slot order: the interface and the
// forwarding members of CVXLOG (see objdatabase_ops.h for the macros).
VXOBJ_OP(CVXDATABASE&, GetDatabase, (), (), const)
VXOBJ_OP(CVXFILE&, GetFile, (), (), const)
VXOBJ_OP(long, GetPos, (), (), const)
VXOBJ_OP(int, IsDefault, (), (), const)
VXOBJ_OP(void, GetExternalIdentifiant, (void* value), (value), const)
VXOBJ_OP(short, GetExternalIdentifiantNbPart, (), (), const)
VXOBJ_OP(void, GetExternalIdentifiantPart, (const void* identifier, short part, char* text),
         (identifier, part, text), const)
VXOBJ_OP(void, GetExternalIdentifiantPart, (const void* identifier, short part, void* value),
         (identifier, part, value), const)
VXOBJ_OP(short, GetOperation, (), (), const)
VXOBJ_OP(GUID, GetSite, (), (), const)
VXOBJ_OP(unsigned short, GetModification, (), (), const)
VXOBJ_OP(long, GetCreator, (), (), const)
VXOBJ_OP(long, GetReplication, (), (), const)
