SELECT VX_File,VX_Name,VX_Pos,VX_Type,VX_Len,VX_Creator,VX_Flag FROM vxSysLibre ORDER BY VX_File, VX_Pos, VX_Name
