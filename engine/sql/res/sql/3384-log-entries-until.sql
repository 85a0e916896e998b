SELECT vxFile,vxMarq,VX_Operation FROM vxSysLogRecord WHERE coalesce(VX_DateOperation::date,'-infinity') <= coalesce(?::date,'infinity')
