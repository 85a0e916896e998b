DELETE FROM %s a USING %s b WHERE a.vxIndice = b.vxIndice AND a.vxMarq > b.vxMarq
