SELECT CAST(VX_SiteGUID AS varchar), VX_Name FROM vxSysSite
