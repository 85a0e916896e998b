INSERT INTO vxSysMessage (vxNumber,vxText) VALUES (?,?) ON CONFLICT (vxNumber) DO UPDATE SET vxText = EXCLUDED.vxText
